// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system calls that reading and saving files make, behind one interface, so that
// every step of a save can be made to fail or stop where a test wants it. Each call
// answers as the system call of its name does: -1 (or a short count) with errno set.
// The interface itself calls the system; a test puts another in place with
// setFileSystem.

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <string>

namespace storage {

class FileSystem {
  public:
    FileSystem() = default;
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;
    virtual ~FileSystem() = default;

    virtual int open(const std::string& path, int flags, mode_t mode);
    virtual int close(int fd);
    virtual ssize_t pread(int fd, void* data, std::size_t n, off_t at);
    virtual ssize_t pwrite(int fd, const void* data, std::size_t n, off_t at);
    virtual int fsync(int fd);
    // Writes everything of the file system the open file fd lies on to the disk.
    virtual int syncfs(int fd);
    virtual int ftruncate(int fd, off_t length);
    virtual int fstat(int fd, struct stat& st);
    virtual int fchmod(int fd, mode_t mode);
    virtual int fchown(int fd, uid_t uid, gid_t gid);
    // Follows a symbolic link, as stat does.
    virtual int stat(const std::string& path, struct stat& st);
    virtual int lstat(const std::string& path, struct stat& st);
    // A second name to for the file from; from may be /proc/self/fd/N, which stands
    // for an open file, also one without a name.
    virtual int link(const std::string& from, const std::string& to);
    // Replaces to if it exists.
    virtual int rename(const std::string& from, const std::string& to);
    // Fails with EEXIST when to exists; EINVAL where the file system cannot do that.
    virtual int renameNoReplace(const std::string& from, const std::string& to);
    virtual int unlink(const std::string& path);
};

// Repeats a call that a signal interrupted.
template <typename F>
auto retry(F f) {
    decltype(f()) r;
    do r = f();
    while (r < 0 && errno == EINTR);
    return r;
}

// The file system in place: the system's own unless a test has put another there.
FileSystem& fileSystem();
// Puts a file system in place (nullptr: the system's) and returns the one there before.
FileSystem* setFileSystem(FileSystem* fs);

}  // namespace storage
