// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The catalogue file: the existence test, reading the password record, loading the
// record list and saving it. File names are whole UTF-8 paths of any length. Every
// operation opens the file, does its work and closes it again, and answers with a
// result code (0 for success; texts in messages.h).

#include <string>

#include "model/catalogue.h"
#include "storage/atomic_file.h"
#include "storage/record_file.h"
#include "storage/speicherrec.h"

namespace storage {

// True when Datei names an existing regular file, as passed (relative names against
// the current directory) or, for a name that is not absolute, below one of the
// directories of PATH (':'-separated). A directory does not count.
bool datei_vorhanden(const std::string& Datei);

// Opens the existing file in f1 for reading and writing, so that a file that may
// not be written fails with 5.
Code Datei_oeffnen_Bearbeiten(RecordFile& f1, const std::string& datei);

// How a catalogue is opened: as the program opens it, for reading and writing, or
// for reading only, by whoever only looks (a file on a read-only disk, or one this
// user may read but not write, opens then).
enum class Access { readWrite, readOnly };

// Reads record 0 into pw, its password scrambled as stored; the caller wipes it.
Code readPasswordRecord(const std::string& Datei, PasswordRecord& pw,
                        Access access = Access::readWrite);
// What record 0 sets in the catalogue: its memo directory, and in the catalogue state
// the stored count, memo counter and sort settings. Taken once the password matched.
void takeSettings(model::Catalogue& catalogue, const PasswordRecord& pw);

// Reads record 0: Passwort gets the stored (scrambled) password buffer, and the
// catalogue takes its settings. On failure nothing of that changes.
Code Passwortlesen(model::Catalogue& catalogue, const std::string& Datei,
                   model::Titelarray& Passwort, Access access = Access::readWrite);

// Replaces the record list with the records of the file, in file order, and sets
// datensatzzahl to the number loaded; temporary files of dead saves in the folder
// are removed (not when opened for reading only, which changes nothing on the disk).
// A failed read stops the loading; the records read before it stay in the list.
Code datei_oeffnen(model::Catalogue& catalogue, const std::string& Datei,
                   Access access = Access::readWrite);

// The records of a catalogue read one after the other, in file order, without the
// list: for whoever only reads them through once (an export). openRecords opens Datei
// for reading only, at its first record; a file that does not end at a record's end is
// refused (100) before anything is read, as loading it would fail. readRecord reads
// the next record into r as loading does (f1 must not be at its end).
Code openRecords(RecordFile& f1, const std::string& Datei);
Code readRecord(RecordFile& f1, model::tlitrec& r);

// Writes the password record and every record of the list to Datei, atomically (see
// atomic_file.h): any failure leaves the previous file as it was and no temporary
// file. A replaced file keeps its permissions and is kept as the backup Datei + "~",
// which replaces the previous backup only when the save succeeds; a new file gets
// 0666 less the umask. A symbolic link is kept and its target replaced. A save that
// succeeds but could not make the backup sets backupMissed (see AtomicFile).
Code Speichern(const model::Catalogue& catalogue, const std::string& Datei,
               model::Titelarray Eingabepasswort, bool* backupMissed = nullptr);
// Saves to the catalogue's own file, which must exist (2 otherwise).
Code Datei_Speichern(const model::Catalogue& catalogue, const std::string& Datei,
                     model::Titelarray Eingabepasswort, bool* backupMissed = nullptr);
// Saves under a name that must not exist yet (350 otherwise, also when the file
// appears while the save runs).
Code Datei_Speichern_unter(const model::Catalogue& catalogue, const std::string& Datei,
                           model::Titelarray Eingabepasswort);

// A new catalogue written as Datei_Speichern_unter writes it, but record by record
// as its records are made, for whoever would otherwise hold them all only to save
// them: they go into the new file's temporary file at once, and the password record
// with the count and the settings comes last. Nothing is in place before finish
// succeeds; a file given up, or one whose writing failed, leaves nothing behind.
class NewCatalogueFile {
  public:
    // 350 when Datei exists; otherwise what preparing the new file gave.
    Code begin(const std::string& Datei);
    // The next record. A write that fails is kept for finish; the records after it
    // are not written.
    void add(const model::tlitrec& r);
    std::size_t count() const { return count_; }
    // Writes the password record (the memo folder, memo counter and sort settings
    // of settings, whose own records are not looked at) and puts the file in place;
    // the password buffer is wiped. Any failure, also one of an earlier add, leaves
    // no file.
    Code finish(const model::Catalogue& settings, model::Titelarray Eingabepasswort);
    void abandon();

  private:
    RecordFile f1_;
    AtomicFile file_;  // after f1_, so that it is given up before f1_ goes
    Code failed_ = ok;
    std::size_t count_ = 0;
};

}  // namespace storage
