// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace tool {

namespace {

constexpr std::size_t blockSize = 256 * 1024;

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeAll(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, data, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            if (w == 0) errno = EIO;
            return false;
        }
        data += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

}  // namespace

Output::~Output() {
    abandon();
}

bool Output::open(const std::string& path) {
    buffer_.reserve(blockSize + 4096);
    fd_ = STDOUT_FILENO;
    if (path.empty()) return true;
    path_ = path;
    std::string temp = folderOf(path) + "/." + nameOf(path) + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        fd_ = -1;
        return false;
    }
    fd_ = fd;
    temp_ = temp;
    // mkostemp makes the file private; it gets what a new file gets, or keeps the mode
    // of the file it replaces.
    struct stat old {};
    mode_t mode;
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    (void)::fchmod(fd_, mode);
    return true;
}

bool Output::flush() {
    if (errno_ != 0) return false;
    if (!writeAll(fd_, buffer_.data(), buffer_.size())) errno_ = errno;
    buffer_.clear();
    return errno_ == 0;
}

bool Output::flushIfFull() {
    return buffer_.size() < blockSize ? errno_ == 0 : flush();
}

bool Output::write(std::string_view text) {
    buffer_ += text;
    return flushIfFull();
}

int Output::finish() {
    flush();
    if (temp_.empty()) return errno_;
    if (errno_ == 0 && ::fsync(fd_) != 0) errno_ = errno;
    if (::close(fd_) != 0 && errno_ == 0 && errno != EINTR) errno_ = errno;
    fd_ = -1;
    if (errno_ == 0 && ::rename(temp_.c_str(), path_.c_str()) != 0) errno_ = errno;
    if (errno_ != 0) {
        abandon();
        return errno_;
    }
    temp_.clear();
    // The rename is only durable once the folder is synced; a folder that cannot be
    // synced at all is no failure.
    const int dir = ::open(folderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        if (::fsync(dir) != 0 && errno != EINVAL && errno != ENOTSUP) errno_ = errno;
        ::close(dir);
    }
    return errno_;
}

void Output::abandon() {
    if (temp_.empty()) return;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    ::unlink(temp_.c_str());
    temp_.clear();
}

}  // namespace tool
