// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/atomic_file.h"

#include <fcntl.h>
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

    removeDeadTemps(dir_);
    oldMode_ = old.st_mode & 07777;
    if (Code code = createTemp(file); code != ok) return code;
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

}  // namespace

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
    return kind_ == Kind::onlyNew ? commitNew() : commitReplacing();
}

Code AtomicFile::finishWriting() {
    Code code = file_->sync();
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
    if (code != ok) return code;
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
