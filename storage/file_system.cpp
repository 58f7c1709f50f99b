// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/file_system.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <utility>

namespace storage {

namespace {

// Passes file operations straight to the kernel, leaving the result and errno untouched, and
// decides which FileSystem object serves them. Callers fetch that object through fileSystem(), so
// a pointer stored in current redirects their later calls. Interrupted calls are not repeated
// here; callers wrap them in retry.
FileSystem* current = nullptr;

}  // namespace

int FileSystem::open(const std::string& path, int flags, mode_t mode) {
    // The mode counts only when flags hold O_CREAT or O_TMPFILE.
    return ::open(path.c_str(), flags, mode);
}

int FileSystem::close(int fd) {
    return ::close(fd);
}

ssize_t FileSystem::pread(int fd, void* data, std::size_t n, off_t at) {
    return ::pread(fd, data, n, at);
}

ssize_t FileSystem::pwrite(int fd, const void* data, std::size_t n, off_t at) {
    return ::pwrite(fd, data, n, at);
}

int FileSystem::fsync(int fd) {
    return ::fsync(fd);
}

int FileSystem::syncfs(int fd) {
    return ::syncfs(fd);
}

int FileSystem::ftruncate(int fd, off_t length) {
    return ::ftruncate(fd, length);
}

int FileSystem::fstat(int fd, struct stat& st) {
    return ::fstat(fd, &st);
}

int FileSystem::fchmod(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}

int FileSystem::fchown(int fd, uid_t uid, gid_t gid) {
    return ::fchown(fd, uid, gid);
}

int FileSystem::stat(const std::string& path, struct stat& st) {
    return ::stat(path.c_str(), &st);
}

int FileSystem::lstat(const std::string& path, struct stat& st) {
    return ::lstat(path.c_str(), &st);
}

int FileSystem::link(const std::string& from, const std::string& to) {
    // Without AT_SYMLINK_FOLLOW, linkat would take /proc/self/fd/N as the link itself, not the
    // open file behind it.
    return ::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW);
}

int FileSystem::rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}

int FileSystem::renameNoReplace(const std::string& from, const std::string& to) {
    // Check and rename are one kernel step, so a file appearing meanwhile is not overwritten.
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
}

int FileSystem::unlink(const std::string& path) {
    return ::unlink(path.c_str());
}

FileSystem& fileSystem() {
    static FileSystem system;
    return current != nullptr ? *current : system;
}

// Takes no ownership: fs must outlive its use here. Passing the returned pointer back restores the
// earlier state, nullptr included.
FileSystem* setFileSystem(FileSystem* fs) {
    return std::exchange(current, fs);
}

}  // namespace storage
