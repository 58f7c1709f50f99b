#include "storage/catalogue_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <new>

#include "storage/password.h"
#include "storage/speicherrec.h"

namespace storage {

RecordFile f1;

namespace {

// The catalogue state; the program creates it at start, but storage must not
// depend on that having happened.
model::flagrec& state() {
    if (model::flag == nullptr) model::flag = new model::flagrec;
    return *model::flag;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Where a save must write: the target of a symbolic link, so that the link stays.
std::string saveTarget(const std::string& name) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return name;
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(name.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : name;
}

enum class Commit { replace, onlyNew };

// A second name for the file being replaced, so that it can be put back when the
// directory cannot be synced after the rename. Empty when none could be made (a
// file system without hard links); the save then goes on without that safety.
std::string keepOld(const std::string& target, const std::string& dir) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = (dir.ends_with('/') ? dir : dir + "/") + ".quillora-" +
                           std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".old";
        if (::link(target.c_str(), name.c_str()) == 0) return name;
        if (errno != EEXIST) break;
    }
    return {};
}

Code save(const std::string& Datei, const model::Titelarray& passwort, Commit commit) {
    const std::string target = commit == Commit::replace ? saveTarget(Datei) : Datei;
    const std::string dir = parentDir(target);

    struct stat old {};
    const bool replacing = commit == Commit::replace && ::stat(target.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) return accessDenied;
    // The rename would replace a file that may not be written; rewriting it in
    // place never could, and a read-only catalogue must stay protected.
    if (replacing && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return openCode(errno, target);

    std::string temp;
    Code code = f1.createTemp(dir, 0666, temp);
    if (code != ok) return code;
    if (replacing) {
        // Best effort: a file system without modes or owners (FAT) refuses, and the
        // save must not fail for that.
        (void)::fchmod(f1.fd(), old.st_mode & 07777);
        // Someone else's catalogue: its owner cannot be kept without privileges, but
        // its group can (the saver is a member), so that the group keeps its access.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            if (::fchown(f1.fd(), old.st_uid, old.st_gid) != 0)
                (void)::fchown(f1.fd(), static_cast<uid_t>(-1), old.st_gid);
    }

    std::size_t n = 0;
    for (model::plitrec p = model::anfang; p != nullptr; p = p->next) ++n;
    PasswordRecord pw;
    pw.Passwort = passwort;
    // The stored count is the number of records the file holds.
    pw.datensatzzahl = static_cast<std::uint16_t>(n > 65535 ? 65535 : n);
    pw.MaxMemoZahl = state().MaxMemoZahl;
    pw.sortkriterium = state().sortkriterium;
    pw.sortabwaerts = state().sortabwaerts;
    pw.memodir = model::memodir;
    Record rec = toRecord(pw);
    code = f1.write(rec);
    wipe(rec.data(), rec.size());
    wipe(pw.Passwort);
    for (model::plitrec p = model::anfang; p != nullptr && code == ok; p = p->next)
        code = f1.write(toRecord(*p));
    if (code == ok) code = f1.sync();
    if (const Code closed = f1.close(); code == ok) code = closed;
    if (code != ok) {
        ::unlink(temp.c_str());
        return code;
    }

    const std::string kept = replacing ? keepOld(target, dir) : std::string();
    code = commit == Commit::replace ? renameOver(temp, target) : renameNew(temp, target);
    if (code != ok) {
        ::unlink(temp.c_str());
        if (!kept.empty()) ::unlink(kept.c_str());
        return code;
    }
    code = syncDirectory(dir);
    if (code != ok) {
        // The new file may not survive a crash; put the old state back so that the
        // failure the user is told about is also what is on the disk.
        if (!kept.empty())
            ::rename(kept.c_str(), target.c_str());
        else if (!replacing)
            ::unlink(target.c_str());
        return code;
    }
    if (!kept.empty()) ::unlink(kept.c_str());
    return ok;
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

Code Datei_oeffnen_Bearbeiten(const std::string& datei) {
    return f1.openExisting(datei);
}

Code Passwortlesen(const std::string& Datei, model::Titelarray& Passwort) {
    Code code = Datei_oeffnen_Bearbeiten(Datei);
    if (code != ok) return code;
    Record rec;
    code = f1.read(rec);
    f1.close();
    if (code != ok) return code;
    PasswordRecord pw = passwordRecord(rec);
    wipe(rec.data(), rec.size());
    Passwort = pw.Passwort;
    wipe(pw.Passwort);
    model::memodir = pw.memodir;
    model::flagrec& s = state();
    s.datensatzzahl = pw.datensatzzahl;
    s.MaxMemoZahl = pw.MaxMemoZahl;
    s.sortkriterium = pw.sortkriterium;
    s.sortabwaerts = pw.sortabwaerts;
    return ok;
}

Code datei_oeffnen(const std::string& Datei) {
    if (!datei_vorhanden(Datei)) return fileNotFound;
    Code code = Datei_oeffnen_Bearbeiten(Datei);
    if (code != ok) return code;
    // Nothing may point into a list that is replaced, and nothing of it may leak.
    model::releaseHits();
    model::releaseRecords();
    model::flagrec& s = state();
    s.pAktiver_Datensatz = nullptr;
    f1.seekRecord(1);
    std::size_t loaded = 0;
    Record rec;
    while (!f1.atEnd()) {
        code = f1.read(rec);
        if (code != ok) break;
        auto* r = new (std::nothrow) model::tlitrec;
        if (r == nullptr) {
            // Out of memory: stopped like a failed read; the caller releases the rest.
            code = notEnoughMemory;
            break;
        }
        fromRecord(rec, *r);
        model::appendRecord(r);
        ++loaded;
    }
    f1.close();
    // The count is what the list holds, whatever the file said.
    s.datensatzzahl = static_cast<std::uint32_t>(loaded);
    return code;
}

Code Speichern(const std::string& Datei, model::Titelarray Eingabepasswort) {
    const Code code = save(Datei, Eingabepasswort, Commit::replace);
    wipe(Eingabepasswort);
    return code;
}

Code Datei_Speichern(const std::string& Datei, model::Titelarray Eingabepasswort) {
    if (!datei_vorhanden(Datei)) return fileNotFound;
    return Speichern(Datei, Eingabepasswort);
}

Code Datei_Speichern_unter(const std::string& Datei, model::Titelarray Eingabepasswort) {
    if (datei_vorhanden(Datei)) return fileExists;
    const Code code = save(Datei, Eingabepasswort, Commit::onlyNew);
    wipe(Eingabepasswort);
    return code;
}

}  // namespace storage
