// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "storage/file_system.h"

namespace storage {

std::string saveTarget(const std::string& name) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return name;
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(name.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : name;
}

std::string backupName(const std::string& path) {
    return path + "~";
}

Code AtomicFile::begin(RecordFile& file, const std::string& target, Kind kind, bool backup) {
    abandon();
    kind_ = kind;
    backup_ = backup;
    target_ = kind == Kind::onlyNew ? target : saveTarget(target);
    dir_ = parentDir(target_);
    hasOld_ = false;

    struct stat old {};
    if (kind != Kind::onlyNew) {
        const int err = fileSystem().stat(target_, old) != 0 ? errno : 0;
        // Only a file that is certainly not there counts as none: taking a failed
        // look for "no old file" would lose its mode and owner, and could make a
        // failure further on remove the catalogue.
        if (err != 0 && err != ENOENT) return openCode(err, target_);
        hasOld_ = err == 0;
        if (hasOld_ && !S_ISREG(old.st_mode)) return accessDenied;
        // The rename would replace a file that may not be written; rewriting it in
        // place never could, and a read-only file must stay protected.
        if (hasOld_ && ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0)
            return openCode(errno, target_);
        if (kind == Kind::replaceOrNew && !hasOld_) kind_ = Kind::onlyNew;
    }

    removeDeadTemps(dir_);

    // A new file gets what the umask allows. One that replaces another starts with
    // the old mode less the group's bits, which it gets only once the group is
    // the old one: until then another group would read it.
    oldMode_ = old.st_mode & 07777;
    const mode_t createMode = hasOld_ ? oldMode_ & 0707 : 0666;
    int unsupported = 0;
    Code code = file.createUnnamed(dir_, createMode, unsupported);
    if (code == ok && unsupported != 0) code = file.createTemp(dir_, createMode, temp_);
    if (code != ok) return code;
    file_ = &file;

    if (hasOld_) {
        FileSystem& fs = fileSystem();
        const int fd = file.fd();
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
        // Best effort: a file system without modes or owners (FAT) refuses, and the
        // save must not fail for that; the file then keeps the narrower mode.
        (void)fs.fchmod(fd, mode);
    }
    return ok;
}

void AtomicFile::abandon() {
    if (file_ != nullptr) file_->discard();
    file_ = nullptr;
    if (!temp_.empty()) fileSystem().unlink(temp_);
    temp_.clear();
}

// A second name for the file being replaced: it is put back under the first when
// the folder cannot be synced after the rename, and becomes the backup when the
// save succeeds. Empty when none could be made; the save then goes on without.
std::string AtomicFile::keepOld() {
    int err = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = tempName(dir_);
        const Code code = linkNew(target_, name);
        if (code == ok) return name;
        err = errno;
        if (code != fileExists) break;
    }
    // A file system without hard links: a copy does the same, at the cost of
    // writing the file once more.
    if (err == EPERM || err == EOPNOTSUPP || err == ENOTSUP || err == EMLINK) return copyOld();
    return {};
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

std::string AtomicFile::copyOld() {
    FileSystem& fs = fileSystem();
    const int in = fs.open(target_, O_RDONLY | O_CLOEXEC, 0);
    if (in < 0) return {};
    std::string name;
    int out = -1;
    for (int attempt = 0; attempt < 100 && out < 0; ++attempt) {
        name = tempName(dir_);
        out = fs.open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, oldMode_ & 0700);
        if (out < 0 && errno != EEXIST) break;
    }
    bool whole = out >= 0;
    if (whole) {
        // Put back as the catalogue, it must carry the mode the catalogue had.
        (void)fs.fchmod(out, oldMode_);
        whole = copyAll(fs, in, out) && fs.fsync(out) == 0;
        whole = fs.close(out) == 0 && whole;
        if (!whole) fs.unlink(name);
    }
    fs.close(in);
    return whole ? name : std::string();
}

Code AtomicFile::commit() {
    if (file_ == nullptr) return ok;
    const bool unnamed = temp_.empty();
    Code code = file_->sync();
    if (code == ok && !unnamed) code = file_->close();
    if (code != ok) {
        abandon();
        return code;
    }

    if (unnamed && kind_ == Kind::onlyNew) {
        // One step: the link fails when the name exists.
        code = file_->linkName(target_);
        abandon();
        if (code != ok) return code;
    } else if (unnamed) {
        // A rename is what replaces a file in one step, and it needs a name to
        // start from; the name lives only for the moment until the rename.
        for (int attempt = 0; attempt < 100; ++attempt) {
            temp_ = tempName(dir_);
            code = file_->linkName(temp_);
            if (code != fileExists) break;
        }
        if (code != ok) temp_.clear();
        file_->discard();
        if (code != ok) {
            abandon();
            return code;
        }
    }

    std::string kept;
    if (kind_ != Kind::onlyNew) {
        if (hasOld_) kept = keepOld();
        code = renameOver(temp_, target_);
    } else if (!unnamed) {
        code = renameNew(temp_, target_);
    }
    if (code != ok) {
        if (!kept.empty()) fileSystem().unlink(kept);
        abandon();
        return code;
    }
    temp_.clear();
    file_ = nullptr;

    code = syncDirectory(dir_);
    if (code != ok) {
        // The new file may not survive a crash; put the old state back so that the
        // failure the user is told about is also what is on the disk. Only a file
        // that this save made itself under a new name may go: a replaced one that
        // could not be kept stays, whatever is then in its place.
        if (!kept.empty())
            renameOver(kept, target_);
        else if (kind_ == Kind::onlyNew)
            fileSystem().unlink(target_);
        return code;
    }
    if (!kept.empty() && !(backup_ && renameOver(kept, backupName(target_)) == ok))
        fileSystem().unlink(kept);
    return ok;
}

}  // namespace storage
