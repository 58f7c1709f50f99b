// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <vector>

#include "storage/file_system.h"

namespace storage {

std::string saveTarget(const std::string& name) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return name;
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(name.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : name;
}

namespace {

// The next name along a symbolic link at path, whose text is target.
std::string along(const std::string& path, const std::string& target) {
    if (target.starts_with('/')) return target;
    const std::string dir = parentDir(path);
    return (dir.ends_with('/') ? dir : dir + "/") + target;
}

bool readLink(const std::string& path, std::string& target) {
    std::vector<char> buf(4096);
    const ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buf.size()) return false;
    target.assign(buf.data(), static_cast<std::size_t>(n));
    return true;
}

}  // namespace

Code trustedTarget(const std::string& name, std::string& target) {
    FileSystem& fs = fileSystem();
    std::string path = name;
    // As many links as the system itself follows in one name.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat link {};
        if (fs.lstat(path, link) != 0 || !S_ISLNK(link.st_mode)) {
            target = hop == 0 ? name : saveTarget(path);
            return ok;
        }
        struct stat folder {};
        if (link.st_uid != ::geteuid() &&
            (fs.stat(parentDir(path), folder) != 0 || folder.st_uid != link.st_uid))
            return accessDenied;
        std::string next;
        if (!readLink(path, next)) return accessDenied;
        path = along(path, next);
    }
    return pathNotFound;
}

std::string backupName(const std::string& path) {
    return path + "~";
}

// ---- saving in place ---------------------------------------------------------------

std::string journalFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') return std::string(state) + "/quillora";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.local/state/quillora";
}

namespace {

// Copies the whole of in to out at the same offsets; false on any failure.
bool copyAll(FileSystem& fs, int in, int out) {
    constexpr std::size_t chunk = 1 << 16;
    const auto buf = std::make_unique<char[]>(chunk);
    for (off_t at = 0;;) {
        const ssize_t n = retry([&] { return fs.pread(in, buf.get(), chunk, at); });
        if (n == 0) return true;
        if (n < 0) return false;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = retry([&] {
                return fs.pwrite(out, buf.get() + done, static_cast<std::size_t>(n - done),
                                 at + done);
            });
            if (w <= 0) return false;
            done += w;
        }
        at += n;
    }
}

// Each level of a folder, made where missing, for this user only.
void makeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        ::mkdir(folder.substr(0, slash).c_str(), 0700);
        if (slash == std::string::npos) return;
    }
}

// A whole, synced copy of from as the new file to; no file when it fails.
Code copyInto(FileSystem& fs, const std::string& from, const std::string& to) {
    const int in = fs.open(from, O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (in < 0) return openCode(errno, from);
    const int out = fs.open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    Code code = out >= 0 ? ok : openCode(errno, to);
    if (out >= 0) {
        const bool whole = copyAll(fs, in, out) && fs.fsync(out) == 0;
        code = fs.close(out) == 0 && whole ? ok : writeError;
        if (code != ok) fs.unlink(to);
    }
    fs.close(in);
    return code;
}

std::string journalPrefix(const struct stat& st) {
    return std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino) + "-";
}

}  // namespace

// The journal's content written over the file again, cut to its length and synced.
bool putBack(const std::string& journal, const std::string& file) {
    FileSystem& fs = fileSystem();
    const int in = fs.open(journal, O_RDONLY | O_CLOEXEC, 0);
    if (in < 0) return false;
    const int out = fs.open(file, O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0);
    struct stat st {};
    bool done = out >= 0 && fs.fstat(in, st) == 0 && copyAll(fs, in, out) &&
                retry([&] { return fs.ftruncate(out, st.st_size); }) == 0 && fs.fsync(out) == 0;
    if (out >= 0) done = fs.close(out) == 0 && done;
    fs.close(in);
    return done;
}

bool recoverInterruptedSave(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const std::string folder = journalFolder(), prefix = journalPrefix(st);
    DIR* d = ::opendir(folder.c_str());
    if (d == nullptr) return false;
    bool recovered = false;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        const bool whole = name.ends_with(".journal");
        if (!name.starts_with(prefix) || !(whole || name.ends_with(".journal.part"))) continue;
        const pid_t pid = static_cast<pid_t>(std::atol(name.c_str() + prefix.size()));
        // A save that still runs is still writing its file.
        if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        const std::string journal = folder + "/" + name;
        // A journal that was never finished was taken before the file was touched.
        if (!whole) {
            fileSystem().unlink(journal);
            continue;
        }
        if (putBack(journal, path)) {
            fileSystem().unlink(journal);
            recovered = true;
        }
    }
    ::closedir(d);
    return recovered;
}

Code AtomicFile::beginInPlace(RecordFile& file, const struct stat& old) {
    const std::string folder = journalFolder();
    makeFolders(folder);
    journal_ = folder + "/" + journalPrefix(old) + std::to_string(::getpid()) + ".journal";
    // Whole under its name or not there: a journal half-written is never put back.
    const std::string part = journal_ + ".part";
    FileSystem& fs = fileSystem();
    fs.unlink(part);
    Code code = copyInto(fs, target_, part);
    if (code == ok) code = renameOver(part, journal_);
    if (code == ok) code = syncDirectory(folder);
    if (code == ok) code = file.openExisting(target_);
    if (code != ok) {
        fs.unlink(part);
        fs.unlink(journal_);
        journal_.clear();
        return code;
    }
    file_ = &file;
    return ok;
}

// ---- beginning a save --------------------------------------------------------------

Code AtomicFile::begin(RecordFile& file, const std::string& target, Kind kind, bool backup) {
    abandon();
    kind_ = kind;
    backup_ = backup;
    backupMissed_ = false;
    hasOld_ = false;
    struct stat old {};
    if (kind == Kind::onlyNew) {
        target_ = target;
    } else if (Code code = trustedTarget(target, target_); code != ok) {
        return code;
    }
    dir_ = parentDir(target_);
    if (kind != Kind::onlyNew) {
        if (Code code = lookAtOld(old); code != ok) return code;
        if (kind == Kind::replaceOrNew && !hasOld_) kind_ = Kind::onlyNew;
    }

    // Many new files in a row go into one folder: its dead temporary files are looked
    // for once, not once a file (which made each file cost a listing of the folder).
    if (!syncNewLater_ || dir_ != sweptDir_) removeDeadTemps(dir_);
    sweptDir_ = syncNewLater_ ? dir_ : std::string();
    oldMode_ = old.st_mode & 07777;
    // A file of several names keeps showing the same content under all of them only
    // when it is rewritten in place.
    if (hasOld_ && old.st_nlink > 1) return beginInPlace(file, old);
    if (Code code = createTemp(file); code != ok) {
        // A folder that takes no new file, beside a file that may be written.
        if (code == accessDenied && hasOld_) return beginInPlace(file, old);
        return code;
    }
    file_ = &file;
    if (hasOld_) takeOverOwnerAndMode(file.fd(), old);
    return ok;
}

// The file to be replaced. Only a file that is certainly not there counts as none:
// taking a failed look for "no old file" would lose its mode and owner, and could
// make a failure further on remove the catalogue.
Code AtomicFile::lookAtOld(struct stat& old) {
    const int err = fileSystem().stat(target_, old) != 0 ? errno : 0;
    if (err != 0 && err != ENOENT) return openCode(err, target_);
    hasOld_ = err == 0;
    if (!hasOld_) return ok;
    if (!S_ISREG(old.st_mode)) return accessDenied;
    // The rename would replace a file that may not be written; rewriting it in
    // place never could, and a read-only file must stay protected.
    if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0)
        return openCode(errno, target_);
    return ok;
}

// A new file gets what the umask allows. One that replaces another starts with the
// old mode less the group's bits, which it gets only once the group is the old one:
// until then another group would read it.
Code AtomicFile::createTemp(RecordFile& file) {
    const mode_t createMode = hasOld_ ? oldMode_ & 0707 : 0666;
    int unsupported = 0;
    Code code = file.createUnnamed(dir_, createMode, unsupported);
    if (code == ok && unsupported != 0) code = file.createTemp(dir_, createMode, temp_);
    return code;
}

void AtomicFile::takeOverOwnerAndMode(int fd, const struct stat& old) {
    FileSystem& fs = fileSystem();
    struct stat now {};
    fs.fstat(fd, now);
    // Someone else's file: its owner cannot be kept without privileges, but its
    // group can (the saver is a member), so that the group keeps its access.
    if (old.st_uid != now.st_uid || old.st_gid != now.st_gid) {
        if (fs.fchown(fd, old.st_uid, old.st_gid) != 0 &&
            fs.fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
            // Neither could be kept: the group bits go below.
        }
    }
    mode_t mode = oldMode_;
    if (fs.fstat(fd, now) != 0 || now.st_gid != old.st_gid) mode &= ~mode_t{070};
    // Best effort: a file system without modes or owners (FAT) refuses, and the save
    // must not fail for that; the file then keeps the narrower mode.
    (void)fs.fchmod(fd, mode);
}

void AtomicFile::abandon() {
    if (file_ != nullptr) file_->discard();
    file_ = nullptr;
    // What was written in place goes: the journal's content is put back. A journal that
    // cannot be put back stays for the next open.
    if (!journal_.empty() && putBack(journal_, target_)) fileSystem().unlink(journal_);
    journal_.clear();
    if (!temp_.empty()) fileSystem().unlink(temp_);
    temp_.clear();
    dropKept();
}

// ---- keeping the replaced file -----------------------------------------------------

// A second name for the file being replaced, synced to the disk before the file is
// replaced: it is put back under the first name when the folder cannot be synced
// after the rename, and becomes the backup when the save succeeds.
Code AtomicFile::keepOld() {
    Code code = keepByLink();
    // A file system without hard links, or a link refused for any other reason: a
    // copy does the same, at the cost of writing the file once more.
    if (code != ok) code = keepByCopy() == ok ? ok : code;
    if (code != ok) return code;
    code = syncDirectory(dir_);
    if (code != ok) dropKept();
    return code;
}

Code AtomicFile::keepByLink() {
    Code code = ok;
    for (int attempt = 0; attempt < 100; ++attempt) {
        kept_ = keptName(target_, false);
        code = linkNew(target_, kept_);
        if (code != fileExists) break;
    }
    if (code != ok) kept_.clear();
    return code;
}

// The copy is written under a temporary name and takes the kept name only once it is
// whole and synced: a kept copy is always the whole of the file it was taken of.
Code AtomicFile::keepByCopy() {
    FileSystem& fs = fileSystem();
    const int in = fs.open(target_, O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (in < 0) return openCode(errno, target_);
    std::string copy;
    int out = -1;
    for (int attempt = 0; attempt < 100 && out < 0; ++attempt) {
        copy = tempName(dir_);
        out = fs.open(copy, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, oldMode_ & 0700);
        if (out < 0 && errno != EEXIST) break;
    }
    Code code = out >= 0 ? ok : openCode(errno, copy);
    if (out >= 0) {
        // Put back as the file, it must carry the mode the file had.
        (void)fs.fchmod(out, oldMode_);
        const bool whole = copyAll(fs, in, out) && fs.fsync(out) == 0;
        code = fs.close(out) == 0 && whole ? ok : writeError;
        kept_ = keptName(target_, true);
        if (code == ok) code = renameOver(copy, kept_);
        if (code != ok) {
            fs.unlink(copy);
            kept_.clear();
        }
    }
    fs.close(in);
    return code;
}

void AtomicFile::dropKept() {
    if (!kept_.empty()) fileSystem().unlink(kept_);
    kept_.clear();
}

// ---- putting the new file in place -------------------------------------------------

Code AtomicFile::commit() {
    if (file_ == nullptr) return ok;
    if (Code code = finishWriting(); code != ok) {
        abandon();
        return code;
    }
    if (!journal_.empty()) return commitInPlace();
    return kind_ == Kind::onlyNew ? commitNew() : commitReplacing();
}

// The new content is synced; what is left of the old beyond its end goes, and once
// that is on the disk too, so does the journal.
Code AtomicFile::commitInPlace() {
    FileSystem& fs = fileSystem();
    const auto end = static_cast<off_t>(file_->position());
    Code code = retry([&] { return fs.ftruncate(file_->fd(), end); }) == 0 ? ok : writeError;
    if (code == ok) code = file_->sync();
    if (code == ok) code = file_->close();
    if (code != ok) {
        abandon();
        return code;
    }
    file_ = nullptr;
    fs.unlink(journal_);
    journal_.clear();
    (void)syncDirectory(journalFolder());
    return ok;
}

Code AtomicFile::finishWriting() {
    const bool later = syncNewLater_ && kind_ == Kind::onlyNew && journal_.empty();
    Code code = later ? ok : file_->sync();
    if (code == ok && !temp_.empty()) code = file_->close();
    return code;
}

// A file of a new name: one step that fails when the name exists. Should the
// folder's sync fail, the file goes again, so that the failure reported is what the
// disk holds.
Code AtomicFile::commitNew() {
    Code code = temp_.empty() ? file_->linkName(target_) : renameNew(temp_, target_);
    if (code == ok) temp_.clear();
    abandon();
    if (code != ok || syncNewLater_) return code;
    code = syncDirectory(dir_);
    if (code != ok) fileSystem().unlink(target_);
    return code;
}

Code AtomicFile::commitReplacing() {
    Code code = hasOld_ ? keepOld() : ok;
    if (code == ok) code = temp_.empty() ? putUnnamedInPlace() : putNamedInPlace();
    if (code != ok) {
        abandon();
        return code;
    }
    file_ = nullptr;
    code = syncDirectory(dir_);
    if (code != ok) return rollBack(code);
    keepAsBackup();
    return ok;
}

// A rename is what replaces a file in one step, and it needs a name to start from;
// the name lives only for the moment until the rename.
Code AtomicFile::putUnnamedInPlace() {
    Code code = ok;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_ = tempName(dir_);
        code = file_->linkName(temp_);
        if (code != fileExists) break;
    }
    if (code != ok) temp_.clear();
    file_->discard();
    return code == ok ? putNamedInPlace() : code;
}

Code AtomicFile::putNamedInPlace() {
    const Code code = renameOver(temp_, target_);
    if (code == ok) temp_.clear();
    return code;
}

// The new file may not survive a crash: the replaced one is put back, so that the
// failure the user is told about is also what is on the disk. Where it cannot be,
// the new file is what the disk holds, and the save counts as done. A file that
// vanished before the save is not taken away again.
Code AtomicFile::rollBack(Code failure) {
    if (kept_.empty()) return failure;
    if (renameOver(kept_, target_) == ok) {
        kept_.clear();
        return failure;
    }
    keepAsBackup();
    return ok;
}

// The replaced file becomes the backup, or its second name goes. A backup name that
// a folder or another user's file holds stays as it is; the user is told by the
// caller (backupMissed).
void AtomicFile::keepAsBackup() {
    if (kept_.empty()) return;
    if (backup_ && renameOver(kept_, backupName(target_)) == ok) {
        kept_.clear();
        // Best effort: should the rename be lost, the next open makes the kept
        // name the backup all the same.
        (void)syncDirectory(dir_);
        return;
    }
    backupMissed_ = backup_;
    dropKept();
}

}  // namespace storage
