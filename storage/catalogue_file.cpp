// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/catalogue_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <new>

#include "storage/atomic_file.h"
#include "storage/password.h"
#include "storage/speicherrec.h"

namespace storage {

namespace {

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Record 0 of a catalogue of n records: the password, the count and the settings.
Code writePasswordRecord(RecordFile& f1, const model::Catalogue& catalogue, std::size_t n,
                         const model::Titelarray& passwort) {
    PasswordRecord pw;
    pw.Passwort = passwort;
    // The stored count is the number of records the file holds.
    pw.datensatzzahl = static_cast<std::uint16_t>(n > 65535 ? 65535 : n);
    pw.MaxMemoZahl = catalogue.flag.MaxMemoZahl;
    pw.sortkriterium = static_cast<std::uint16_t>(catalogue.flag.sortkriterium);
    pw.sortabwaerts = catalogue.flag.sortabwaerts;
    pw.memodir = catalogue.memodir;
    Record rec = toRecord(pw);
    const Code code = f1.write(rec);
    wipe(rec.data(), rec.size());
    wipe(pw.Passwort);
    return code;
}

Code save(const model::Catalogue& catalogue, const std::string& Datei,
          const model::Titelarray& passwort, AtomicFile::Kind kind, bool* backupMissed = nullptr) {
    RecordFile f1;
    AtomicFile file;
    // Only the catalogue's own file is backed up; Save As replaces nothing.
    Code code = file.begin(f1, Datei, kind, kind == AtomicFile::Kind::replace);
    if (code != ok) return code;

    std::size_t n = 0;
    for (model::plitrec p = catalogue.anfang; p != nullptr; p = p->next) ++n;
    code = writePasswordRecord(f1, catalogue, n, passwort);
    for (model::plitrec p = catalogue.anfang; p != nullptr && code == ok; p = p->next)
        code = f1.write(toRecord(*p));
    if (code != ok) {
        file.abandon();
        return code;
    }
    code = file.commit();
    if (backupMissed != nullptr) *backupMissed = code == ok && file.backupMissed();
    return code;
}

}  // namespace

bool datei_vorhanden(const std::string& Datei) {
    if (Datei.empty()) return false;
    if (isRegularFile(Datei)) return true;
    if (Datei.front() == '/') return false;
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    const std::string list = path;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        const std::string d = list.substr(start, end - start);
        // An empty entry is the current directory, which was tried first.
        if (!d.empty() && isRegularFile(d.ends_with('/') ? d + Datei : d + "/" + Datei))
            return true;
        start = end + 1;
    }
    return false;
}

Code Datei_oeffnen_Bearbeiten(RecordFile& f1, const std::string& datei) {
    return f1.openExisting(datei);
}

namespace {

Code openAs(RecordFile& f1, const std::string& Datei, Access access) {
    return access == Access::readOnly ? f1.openForReading(Datei)
                                      : Datei_oeffnen_Bearbeiten(f1, Datei);
}

}  // namespace

Code readPasswordRecord(const std::string& Datei, PasswordRecord& pw, Access access) {
    // A save in place that died left the old content in its journal: it comes back
    // before anything is read.
    if (access == Access::readWrite) recoverInterruptedSave(Datei);
    RecordFile f1;
    Code code = openAs(f1, Datei, access);
    if (code != ok) return code;
    Record rec;
    code = f1.read(rec);
    f1.close();
    if (code != ok) return code;
    pw = passwordRecord(rec);
    wipe(rec.data(), rec.size());
    return ok;
}

void takeSettings(model::Catalogue& catalogue, const PasswordRecord& pw) {
    catalogue.memodir = pw.memodir;
    model::flagrec& s = catalogue.flag;
    s.datensatzzahl = pw.datensatzzahl;
    s.MaxMemoZahl = pw.MaxMemoZahl;
    s.sortkriterium = static_cast<model::Sortkriterium>(pw.sortkriterium);
    s.sortabwaerts = pw.sortabwaerts;
}

Code Passwortlesen(model::Catalogue& catalogue, const std::string& Datei,
                   model::Titelarray& Passwort, Access access) {
    PasswordRecord pw;
    const Code code = readPasswordRecord(Datei, pw, access);
    if (code != ok) return code;
    Passwort = pw.Passwort;
    wipe(pw.Passwort);
    takeSettings(catalogue, pw);
    return ok;
}

Code datei_oeffnen(model::Catalogue& catalogue, const std::string& Datei, Access access) {
    if (!datei_vorhanden(Datei)) return fileNotFound;
    if (access == Access::readWrite) recoverInterruptedSave(Datei);
    RecordFile f1;
    Code code = openAs(f1, Datei, access);
    if (code != ok) return code;
    // What a save killed in this folder left behind goes when the catalogue is next
    // opened, not only when it is next saved.
    if (access == Access::readWrite) removeDeadTemps(parentDir(saveTarget(Datei)));
    // Nothing may point into a list that is replaced, and nothing of it may leak.
    catalogue.releaseHits();
    catalogue.releaseRecords();
    model::flagrec& s = catalogue.flag;
    s.pAktiver_Datensatz = nullptr;
    f1.seekRecord(1);
    std::size_t loaded = 0;
    while (!f1.atEnd()) {
        auto* r = new (std::nothrow) model::tlitrec;
        if (r == nullptr) {
            // Out of memory: stopped like a failed read; the caller releases the rest.
            code = notEnoughMemory;
            break;
        }
        code = readRecord(f1, *r);
        if (code != ok) {
            delete r;
            break;
        }
        catalogue.appendRecord(r);
        ++loaded;
    }
    f1.close();
    // The count is what the list holds, whatever the file said.
    s.datensatzzahl = static_cast<std::uint32_t>(loaded);
    return code;
}

Code openRecords(RecordFile& f1, const std::string& Datei) {
    if (!datei_vorhanden(Datei)) return fileNotFound;
    const Code code = f1.openForReading(Datei);
    if (code != ok) return code;
    if (f1.size() < recordSize || f1.size() % recordSize != 0) {
        f1.close();
        return readError;
    }
    f1.seekRecord(1);
    return ok;
}

Code readRecord(RecordFile& f1, model::tlitrec& r) {
    Record rec;
    const Code code = f1.read(rec);
    if (code == ok) fromRecord(rec, r);
    return code;
}

Code Speichern(const model::Catalogue& catalogue, const std::string& Datei,
               model::Titelarray Eingabepasswort, bool* backupMissed) {
    const Code code =
        save(catalogue, Datei, Eingabepasswort, AtomicFile::Kind::replace, backupMissed);
    wipe(Eingabepasswort);
    return code;
}

Code Datei_Speichern(const model::Catalogue& catalogue, const std::string& Datei,
                     model::Titelarray Eingabepasswort, bool* backupMissed) {
    if (!datei_vorhanden(Datei)) return fileNotFound;
    return Speichern(catalogue, Datei, Eingabepasswort, backupMissed);
}

Code Datei_Speichern_unter(const model::Catalogue& catalogue, const std::string& Datei,
                           model::Titelarray Eingabepasswort) {
    if (datei_vorhanden(Datei)) return fileExists;
    const Code code = save(catalogue, Datei, Eingabepasswort, AtomicFile::Kind::onlyNew);
    wipe(Eingabepasswort);
    return code;
}

Code NewCatalogueFile::begin(const std::string& Datei) {
    if (datei_vorhanden(Datei)) return fileExists;
    const Code code = file_.begin(f1_, Datei, AtomicFile::Kind::onlyNew);
    // The password record comes last, once the count and the settings are known.
    if (code == ok) f1_.seekRecord(1);
    return code;
}

void NewCatalogueFile::add(const model::tlitrec& r) {
    if (failed_ != ok) return;
    failed_ = f1_.write(toRecord(r));
    ++count_;
}

Code NewCatalogueFile::finish(const model::Catalogue& settings, model::Titelarray Eingabepasswort) {
    Code code = failed_;
    if (code == ok) {
        f1_.seekRecord(0);
        code = writePasswordRecord(f1_, settings, count_, Eingabepasswort);
    }
    wipe(Eingabepasswort);
    if (code != ok) {
        file_.abandon();
        return code;
    }
    return file_.commit();
}

void NewCatalogueFile::abandon() {
    file_.abandon();
}

}  // namespace storage
