// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing a file anew so that it is never found half-written, by this program or
// after a crash: the new content goes into a temporary file in the same folder,
// which is synced and only then put in place, and the folder is synced after it.
// The code a save returns says what the disk holds: 0, the new file is in place;
// anything else, the previous file is there byte for byte.
//
// The temporary file is unnamed where the system allows (O_TMPFILE), so that a
// program killed while writing leaves nothing behind; elsewhere it has a name of
// tempName's form, and the next save or open in that folder removes what a dead
// run left (removeDeadTemps).
//
// A file that the folder cannot take a temporary file beside (a writable catalogue in
// a folder the user may not write), or that has more than one name, is rewritten in
// place instead: its old content is first copied into a journal (journalFolder),
// synced, and the journal goes only once the new content is whole and synced. A save
// that fails puts the journal back; one that died is put back by the next open
// (recoverInterruptedSave). No backup is made then.
//
// The file replaced is never given up before its content is safe under a second name
// of keptName's form (a hard link, or a copy where the file system has none), synced
// to the disk. A save that succeeds turns that name into the backup, or removes it;
// one that dies or loses the power on the way leaves it for the next open, which
// makes it the backup when the new file got in place and removes it when not.

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "storage/record_file.h"

namespace storage {

// Where a save of name must write: the target of a symbolic link, so that the
// link stays.
std::string saveTarget(const std::string& name);
// The same for a save or a lock, which follow a symbolic link only when the link
// belongs to this user or to the owner of the folder it lies in: anybody else who
// may write that folder could otherwise point it at a file of this user's. 5 for a
// link that is not followed; target is then untouched.
Code trustedTarget(const std::string& name, std::string& target);

// The backup of a replaced file: its name with "~" appended.
std::string backupName(const std::string& path);

// Where a save in place keeps the old content until the new is whole:
// $XDG_STATE_HOME/quillora, by default ~/.local/state/quillora.
std::string journalFolder();
// Puts back the content of path that a save in place, which died on the way, kept in
// its journal; nothing when there is none. True when something was put back.
bool recoverInterruptedSave(const std::string& path);
// Writes the content of journal over file, cut to the journal's length and synced.
bool putBack(const std::string& journal, const std::string& file);

class AtomicFile {
  public:
    enum class Kind {
        replace,       // over the file if there is one
        onlyNew,       // never over an existing file: 350 when it exists
        replaceOrNew,  // over the file if there is one, otherwise as onlyNew
    };

    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile() { abandon(); }

    // Prepares the save of target and opens file on the temporary file; the caller
    // writes the content through file and then calls commit. The file replaced
    // keeps its mode and, where it can, its owner and group; the temporary file
    // is never readable by more people than the replaced one. A replaced file
    // that cannot be looked at (any failure but "no such file"), is no regular
    // file, or may not be written ends the save here with nothing touched. With
    // backup, a successful save keeps the replaced file as backupName(target).
    Code begin(RecordFile& file, const std::string& target, Kind kind, bool backup = false);

    // Syncs the written file and puts it in place, then syncs the folder. When
    // anything fails, what was there before is put back (the replaced file, or no
    // file for a new one) and the code returned; no temporary file remains.
    Code commit();

    // Gives the save up: the temporary file goes, the target stays as it was.
    void abandon();

    bool active() const { return file_ != nullptr; }

    // After a commit that succeeded: true when a backup was asked for and the
    // replaced file could not become it (its name is taken by a folder or by
    // another user's file, or the rename failed); the backup then holds an older
    // version, or there is none.
    bool backupMissed() const { return backupMissed_; }

    // For many new files written one after the other (the memos of an import): a file
    // that is new is put in place without its sync and its folder's, and the caller
    // makes all of them durable at once with syncNewFiles before anything refers to
    // them. A file that replaces another is synced as always.
    void syncNewLater(bool later) { syncNewLater_ = later; }

  private:
    Code lookAtOld(struct stat& old);
    Code beginInPlace(RecordFile& file, const struct stat& old);
    Code commitInPlace();
    Code createTemp(RecordFile& file);
    void takeOverOwnerAndMode(int fd, const struct stat& old);

    Code finishWriting();
    Code commitNew();
    Code commitReplacing();
    Code putUnnamedInPlace();
    Code putNamedInPlace();
    Code rollBack(Code failure);
    void keepAsBackup();

    Code keepOld();
    Code keepByLink();
    Code keepByCopy();
    void dropKept();

    RecordFile* file_ = nullptr;
    std::string target_;
    std::string dir_;
    std::string temp_;     // the named temporary file, while there is one
    std::string kept_;     // the replaced file's second name, while there is one
    std::string journal_;  // the old content of a file saved in place, while it is kept
    Kind kind_ = Kind::replace;
    bool backup_ = false;
    bool hasOld_ = false;
    bool backupMissed_ = false;
    mode_t oldMode_ = 0;
    bool syncNewLater_ = false;
    std::string sweptDir_;  // while syncNewLater: the folder whose dead temporaries went
};

}  // namespace storage
