// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/testing/faults.h"

#include <fcntl.h>

#include <algorithm>
#include <string>

namespace storage {

namespace {

// Passes file operations on to the real FileSystem, but first consults one shared Faults object,
// which both sets the failures and keeps the counts. Each override asks stopped() first, so that
// once the chosen number of steps is used up everything here answers EIO, as if the program had
// been cut off at that point. Then come the failures set for that kind of call, and only after
// these the real operation. Calls that change something on disk pass through step() beforehand,
// whereas plain reads and lookups leave the count alone. Tests reach the object through faults(),
// which also installs it.
class FaultyFileSystem final : public FileSystem {
  public:
    Faults faults;

    int open(const std::string& path, int flags, mode_t mode) override {
        // O_TMPFILE contains the O_DIRECTORY bit on Linux, so all its bits are compared, and an
        // unnamed file is excluded before the flags are taken for a folder's.
        const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
        const bool folder = !unnamed && (flags & O_DIRECTORY) != 0;
        if (stopped()) return fail(EIO);
        if (!folder && faults.openErrno != 0) return fail(faults.openErrno);
        if (unnamed && faults.tmpfileErrno != 0) return fail(faults.tmpfileErrno);
        if (folder && faults.dirOpenErrno != 0) return fail(faults.dirOpenErrno);
        // Only an open that may create a file is a step; opening an existing one or a folder is
        // not.
        if (unnamed || (flags & O_CREAT) != 0) step();
        return FileSystem::open(path, flags, mode);
    }

    ssize_t pread(int fd, void* data, std::size_t n, off_t at) override {
        if (stopped()) return fail(EIO);
        if (faults.failReadAt > 0) {
            // The limit applies to the bytes read in total through this object, not to the offset
            // at. With a recordSize of 394 and failReadAt 3, end is 788: a first read of 4096
            // bytes is cut to 788, and the next one fails.
            const std::uint64_t end = recordStart(faults.failReadAt);
            if (faults.bytesRead >= end) return fail(EIO);
            n = static_cast<std::size_t>(std::min<std::uint64_t>(n, end - faults.bytesRead));
        }
        const ssize_t r = FileSystem::pread(fd, data, n, at);
        if (r > 0) faults.bytesRead += static_cast<std::uint64_t>(r);
        return r;
    }

    ssize_t pwrite(int fd, const void* data, std::size_t n, off_t at) override {
        if (stopped()) return fail(EIO);
        step();
        if (faults.failWriteAt > 0) {
            // The disk takes the records before the chosen one, and of a short write
            // half of that one, then nothing more.
            std::uint64_t end = recordStart(faults.failWriteAt);
            // With a recordSize of 394, failWriteAt 3 and no writeErrno, end is 788 + 197 = 985;
            // later writes then return 0 instead of an error.
            if (faults.writeErrno == 0) end += faults.recordSize / 2;
            if (faults.bytesWritten >= end)
                return faults.writeErrno != 0 ? fail(faults.writeErrno) : 0;
            n = static_cast<std::size_t>(std::min<std::uint64_t>(n, end - faults.bytesWritten));
        }
        const ssize_t r = FileSystem::pwrite(fd, data, n, at);
        if (r > 0) faults.bytesWritten += static_cast<std::uint64_t>(r);
        return r;
    }

    int fsync(int fd) override {
        if (stopped()) return fail(EIO);
        struct stat st {};
        const bool folder = FileSystem::fstat(fd, st) == 0 && S_ISDIR(st.st_mode);
        if (!folder) ++faults.fileSyncs;
        // An fstat that fails leaves folder false, so the descriptor is treated as a file's.
        const int err = folder ? chosen(faults.dirSyncErrno, faults.dirSyncAt, faults.dirSyncs)
                               : faults.fileSyncErrno;
        if (err != 0) return fail(err);
        step();
        return FileSystem::fsync(fd);
    }

    int syncfs(int fd) override {
        if (stopped()) return fail(EIO);
        ++faults.fsSyncs;
        if (faults.fsSyncErrno != 0) return fail(faults.fsSyncErrno);
        step();
        return FileSystem::syncfs(fd);
    }

    int ftruncate(int fd, off_t length) override {
        if (stopped()) return fail(EIO);
        step();
        return FileSystem::ftruncate(fd, length);
    }

    int fstat(int fd, struct stat& st) override {
        if (stopped()) return fail(EIO);
        return FileSystem::fstat(fd, st);
    }

    int fchmod(int fd, mode_t mode) override {
        if (stopped()) return fail(EIO);
        if (faults.chmodErrno != 0) return fail(faults.chmodErrno);
        step();
        return FileSystem::fchmod(fd, mode);
    }

    int fchown(int fd, uid_t uid, gid_t gid) override {
        if (stopped()) return fail(EIO);
        step();
        return FileSystem::fchown(fd, uid, gid);
    }

    int stat(const std::string& path, struct stat& st) override {
        if (stopped()) return fail(EIO);
        if (faults.statErrno != 0) return fail(faults.statErrno);
        return FileSystem::stat(path, st);
    }

    int lstat(const std::string& path, struct stat& st) override {
        if (stopped()) return fail(EIO);
        return FileSystem::lstat(path, st);
    }

    int link(const std::string& from, const std::string& to) override {
        // stopped() comes first, so a stopped run uses up none of the interrupts.
        if (stopped() || interrupted()) return fail(stopped() ? EIO : EINTR);
        // A file open under no name gets its temporary name, or its own name as a new
        // file (the commit); a named file gets a second name (keeping it).
        const bool open = from.starts_with("/proc/self/fd/");
        // renameAt and the renames count play no part here: a commit by link fails whenever
        // renameErrno is set.
        const int err = !open ? faults.keepErrno : isTemporary(to) ? 0 : faults.renameErrno;
        if (err != 0) return fail(err);
        step();
        return FileSystem::link(from, to);
    }

    int rename(const std::string& from, const std::string& to) override {
        if (stopped() || interrupted()) return fail(stopped() ? EIO : EINTR);
        if (const int err = chosen(faults.renameErrno, faults.renameAt, faults.renames); err != 0)
            return fail(err);
        step();
        return FileSystem::rename(from, to);
    }

    int renameNoReplace(const std::string& from, const std::string& to) override {
        if (stopped() || interrupted()) return fail(stopped() ? EIO : EINTR);
        // Shares its count with rename, so renameAt 2 may hit either kind of call.
        if (const int err = chosen(faults.renameErrno, faults.renameAt, faults.renames); err != 0)
            return fail(err);
        step();
        return FileSystem::renameNoReplace(from, to);
    }

    int unlink(const std::string& path) override {
        if (stopped()) return fail(EIO);
        step();
        return FileSystem::unlink(path);
    }

  private:
    static int fail(int err) {
        errno = err;
        return -1;
    }
    // With stopAfter 3, three steps go through and everything after them fails; 0 never stops.
    bool stopped() const { return faults.stopAfter > 0 && faults.steps >= faults.stopAfter; }
    void step() { ++faults.steps; }
    // The errno for this call of a kind that fails only at its k-th call, or always.
    static int chosen(int err, int at, int& calls) {
        // Counted even when no error is set, so at refers to the calls since the counter was last
        // zero.
        ++calls;
        return at == 0 || calls == at ? err : 0;
    }
    bool interrupted() {
        // Counts down: with interrupts 2, two calls give EINTR and the third goes ahead.
        if (faults.interrupts <= 0) return false;
        --faults.interrupts;
        return true;
    }
    std::uint64_t recordStart(int k) const {
        // k counts from 1, so record 1 starts at byte 0; callers make sure that k is above 0.
        return static_cast<std::uint64_t>(k - 1) * faults.recordSize;
    }
    static bool isTemporary(const std::string& path) {
        const std::size_t slash = path.rfind('/');
        // 10 is the length of the prefix. Names kept by a save begin the same way and match too.
        return path.compare(slash == std::string::npos ? 0 : slash + 1, 10, ".quillora-") == 0;
    }
};

}  // namespace

Faults& faults() {
    // The initializer runs once, at the first call, and file operations made before that are not
    // affected. Later calls return the same object with its settings and counts as they stand.
    static FaultyFileSystem* faulty = [] {
        static FaultyFileSystem fs;
        setFileSystem(&fs);
        return &fs;
    }();
    return faulty->faults;
}

}  // namespace storage
