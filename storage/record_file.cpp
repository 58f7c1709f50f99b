// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/record_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <string_view>

#include "storage/file_system.h"

namespace storage {

namespace {

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string parentDir(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

Code openCode(int err, const std::string& path) {
    switch (err) {
        case 0:
            return ok;
        case ENOENT:
            return isDirectory(parentDir(path)) ? fileNotFound : pathNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return pathNotFound;
        case EMFILE:
        case ENFILE:
            return tooManyOpenFiles;
        case ENOSPC:
        case EDQUOT:
        case EIO:
            return writeError;
        default:
            // EACCES, EPERM, EROFS, ETXTBSY, EISDIR and whatever else refuses the
            // file: the user cannot have it, which DOS calls "access denied".
            return accessDenied;
    }
}

RecordFile::~RecordFile() {
    close();
}

namespace {

// Large enough that a catalogue of a million records is read and written in a few
// hundred calls. A block is released when the file is closed, so that it does not
// stay beside a small catalogue in memory.
constexpr std::size_t blockSize = 1 << 20;

// A block of n bytes, or none when memory is short: the caller answers 8 then.
std::unique_ptr<char[]> block(std::size_t n) {
    try {
        return std::make_unique_for_overwrite<char[]>(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Reading at the offset kept here, so that no seek is needed.
ssize_t readAt(int fd, char* data, std::size_t n, std::uint64_t at) {
    return retry([&] { return fileSystem().pread(fd, data, n, static_cast<off_t>(at)); });
}

}  // namespace

void RecordFile::opened(int fd, std::uint64_t size) {
    fd_ = fd;
    pos_ = 0;
    size_ = size;
    bufLen_ = bufUsed_ = 0;
    bufAt_ = 0;
    writing_ = false;
    failed_ = false;
}

Code RecordFile::openWith(const std::string& path, int flags) {
    close();
    FileSystem& fs = fileSystem();
    // Opened without blocking, so that a FIFO named like a catalogue cannot hang the
    // program; only regular files are worked on (a directory, FIFO or device gives 5).
    const int fd = retry([&] { return fs.open(path, flags | O_CLOEXEC | O_NONBLOCK, 0666); });
    if (fd < 0) return openCode(errno, path);
    struct stat st {};
    if (fs.fstat(fd, st) != 0 || !S_ISREG(st.st_mode)) {
        fs.close(fd);
        return accessDenied;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    opened(fd, (flags & O_TRUNC) != 0 ? 0 : static_cast<std::uint64_t>(st.st_size));
    return ok;
}

Code RecordFile::openExisting(const std::string& path) {
    return openWith(path, O_RDWR);
}

Code RecordFile::openForReading(const std::string& path) {
    return openWith(path, O_RDONLY);
}

Code RecordFile::create(const std::string& path) {
    return openWith(path, O_RDWR | O_CREAT | O_TRUNC);
}

Code RecordFile::createTemp(const std::string& dir, mode_t mode, std::string& path) {
    close();
    for (int attempt = 0;; ++attempt) {
        path = tempName(dir);
        const int fd = retry(
            [&] { return fileSystem().open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode); });
        if (fd >= 0) {
            opened(fd, 0);
            return ok;
        }
        if (errno != EEXIST || attempt == 100) return openCode(errno, path);
    }
}

Code RecordFile::createUnnamed(const std::string& dir, mode_t mode, int& unsupported) {
    close();
    unsupported = 0;
    // The file is given its name through /proc; without /proc it could not be.
    static const bool procThere = ::access("/proc/self/fd", X_OK) == 0;
    const std::string probe = (dir.ends_with('/') ? dir : dir + "/") + "x";
    int err = procThere ? 0 : ENOSYS;
    if (err == 0) {
        const int fd =
            retry([&] { return fileSystem().open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, mode); });
        if (fd >= 0) {
            opened(fd, 0);
            return ok;
        }
        err = errno;
    }
    // Older kernels answer EISDIR, file systems without the feature EOPNOTSUPP.
    if (err == EOPNOTSUPP || err == ENOTSUP || err == EISDIR || err == EINVAL || err == ENOSYS) {
        unsupported = err;
        return ok;
    }
    return openCode(err, probe);
}

Code RecordFile::linkName(const std::string& path) {
    if (Code code = flush(); code != ok) return code;
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    return linkNew(self, path);
}

Code RecordFile::read(Record& r) {
    return read(r.data(), r.size());
}

Code RecordFile::write(const Record& r) {
    return write(r.data(), r.size());
}

Code RecordFile::read(char* data, std::size_t size) {
    if (writing_) {
        // What was written goes out before anything is read back.
        if (flush() != ok) return readError;
        writing_ = false;
        bufLen_ = bufUsed_ = 0;
    }
    std::size_t done = 0;
    while (done < size) {
        if (bufUsed_ < bufLen_) {
            const std::size_t n = std::min(size - done, bufLen_ - bufUsed_);
            std::memcpy(data + done, buf_.get() + bufUsed_, n);
            bufUsed_ += n;
            done += n;
            pos_ += n;
            continue;
        }
        // The next block, no larger than the file needs: a memo of a few lines
        // takes a few kilobytes, a catalogue whole blocks.
        if (bufCap_ == 0) {
            const std::uint64_t left = size_ > pos_ ? size_ - pos_ : 0;
            bufCap_ =
                static_cast<std::size_t>(std::clamp<std::uint64_t>(left + 1, 4096, blockSize));
            buf_ = block(bufCap_);
            if (!buf_) {
                bufCap_ = 0;
                return notEnoughMemory;
            }
        }
        const ssize_t n = readAt(fd_, buf_.get(), bufCap_, pos_);
        bufAt_ = pos_;
        bufUsed_ = 0;
        bufLen_ = n > 0 ? static_cast<std::size_t>(n) : 0;
        if (n <= 0) return readError;
    }
    return ok;
}

Code RecordFile::write(const char* data, std::size_t size) {
    if (failed_) return writeError;
    if (!writing_) {
        // Whatever was read ahead is dropped; the block now collects what is written.
        bufLen_ = bufUsed_ = 0;
        writing_ = true;
        bufAt_ = pos_;
    }
    if (bufCap_ < blockSize) {
        buf_ = block(blockSize);
        bufCap_ = buf_ ? blockSize : 0;
        bufLen_ = 0;
        if (!buf_) return notEnoughMemory;
    }
    std::size_t done = 0;
    while (done < size) {
        if (bufLen_ == bufCap_ && flush() != ok) return writeError;
        const std::size_t n = std::min(size - done, bufCap_ - bufLen_);
        std::memcpy(buf_.get() + bufLen_, data + done, n);
        bufLen_ += n;
        done += n;
        pos_ += n;
    }
    size_ = std::max(size_, pos_);
    return ok;
}

Code RecordFile::flush() {
    if (failed_) return writeError;
    if (!writing_) return ok;
    std::size_t done = 0;
    while (done < bufLen_) {
        const ssize_t n = retry([&] {
            return fileSystem().pwrite(fd_, buf_.get() + done, bufLen_ - done,
                                       static_cast<off_t>(bufAt_ + done));
        });
        if (n <= 0) {
            failed_ = true;
            return writeError;
        }
        done += static_cast<std::size_t>(n);
    }
    bufAt_ += bufLen_;
    bufLen_ = 0;
    return ok;
}

void RecordFile::seekRecord(std::uint64_t i) {
    if (writing_) flush();
    writing_ = false;
    bufLen_ = bufUsed_ = 0;
    pos_ = i * recordSize;
}

bool RecordFile::atEnd() const {
    return pos_ >= size_;
}

Code RecordFile::sync() {
    if (flush() != ok) return writeError;
    return retry([&] { return fileSystem().fsync(fd_); }) == 0 ? ok : writeError;
}

Code RecordFile::close() {
    if (fd_ < 0) return ok;
    const Code flushed = flush();
    // No retry on EINTR: the descriptor is gone either way on Linux.
    const int r = fileSystem().close(fd_);
    fd_ = -1;
    writing_ = false;
    bufLen_ = bufUsed_ = 0;
    buf_.reset();  // a catalogue's block is not kept for the whole session
    bufCap_ = 0;
    if (flushed != ok) return flushed;
    return r == 0 || errno == EINTR ? ok : writeError;
}

void RecordFile::discard() {
    writing_ = false;
    bufLen_ = 0;
    close();
}

Code makeDirectory(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) == 0) return ok;
    return openCode(errno, path);
}

Code syncDirectory(const std::string& dir) {
    FileSystem& fs = fileSystem();
    const int fd = retry([&] { return fs.open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0); });
    // A folder that may be written but not listed (mode 0300) cannot be opened for
    // its sync; a save into it is as durable as that folder allows.
    if (fd < 0) return errno == EACCES || errno == EPERM ? ok : writeError;
    const int r = retry([&] { return fs.fsync(fd); });
    const int err = errno;
    fs.close(fd);
    // Some file systems cannot sync a directory at all; their renames are as
    // durable as they get, so that is no failure of the save.
    if (r != 0 && err != EINVAL && err != ENOTSUP) return writeError;
    return ok;
}

Code syncNewFiles(const std::vector<std::string>& files, const std::string& dir) {
    if (files.empty()) return ok;
    FileSystem& fs = fileSystem();
    const auto syncOf = [&](const std::string& path, bool whole) {
        const int fd = retry([&] { return fs.open(path, O_RDONLY | O_CLOEXEC, 0); });
        if (fd < 0) return -1;
        const int r = retry([&] { return whole ? fs.syncfs(fd) : fs.fsync(fd); });
        const int err = errno;
        fs.close(fd);
        errno = err;
        return r;
    };
    // Syncing the file system also reports a failed write-back of any of the files.
    bool synced = syncOf(files.front(), true) == 0;
    if (!synced && errno != ENOSYS && errno != EINVAL && errno != ENOTSUP && errno != EACCES &&
        errno != EPERM)
        return writeError;
    for (std::size_t i = 0; !synced && i < files.size(); ++i)
        if (syncOf(files[i], false) != 0) return writeError;
    return syncDirectory(dir);
}

Code renameOver(const std::string& from, const std::string& to) {
    if (retry([&] { return fileSystem().rename(from, to); }) != 0) return openCode(errno, to);
    return ok;
}

Code renameNew(const std::string& from, const std::string& to) {
    // One atomic step where the file system offers it; otherwise link the new name,
    // which fails when it exists, and drop the old one.
    if (retry([&] { return fileSystem().renameNoReplace(from, to); }) == 0) return ok;
    int err = errno;
    if (err == EINVAL || err == ENOSYS || err == ENOTSUP) {
        if (linkNew(from, to) == ok) {
            fileSystem().unlink(from);
            return ok;
        }
        err = errno;
    }
    return err == EEXIST ? fileExists : openCode(err, to);
}

Code linkNew(const std::string& from, const std::string& to) {
    // Following the name given: /proc/self/fd/N stands for an open unnamed file.
    if (retry([&] { return fileSystem().link(from, to); }) == 0) return ok;
    const int err = errno;
    const Code code = err == EEXIST ? fileExists : openCode(err, to);
    errno = err;
    return code;
}

namespace {

constexpr std::string_view tempPrefix = ".quillora-";
constexpr std::string_view tempSuffix = ".tmp";
constexpr std::string_view linkInfix = ".old.";
constexpr std::string_view copyInfix = ".copy.";

// This host's name as it goes into temporary names: letters, digits, '.' and '_'
// only, so that the '-' between the parts stays unambiguous.
const std::string& hostPart() {
    static const std::string host = [] {
        char name[256] = {};
        if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
            std::snprintf(name, sizeof name, "localhost");
        std::string h;
        for (const char* c = name; *c != '\0' && h.size() < 64; ++c) {
            const unsigned char u = static_cast<unsigned char>(*c);
            h += std::isalnum(u) != 0 || u == '.' ? static_cast<char>(u) : '_';
        }
        return h;
    }();
    return host;
}

bool allOf(std::string_view s, int (*pred)(int)) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [&](char c) {
        return pred(static_cast<unsigned char>(c)) != 0;
    });
}

// A name of this program's own making, taken apart.
struct OwnName {
    enum class Kind { none, temp, keptLink, keptCopy };
    Kind kind = Kind::none;
    pid_t pid = 0;          // the process that made it
    std::string_view file;  // of a kept file, the name of the file it was kept for
};

OwnName parseOwn(std::string_view name) {
    const std::string_view host = hostPart();
    if (!name.starts_with(tempPrefix) ||
        name.substr(tempPrefix.size()).substr(0, host.size()) != host)
        return {};
    name.remove_prefix(tempPrefix.size() + host.size());
    if (!name.starts_with('-')) return {};
    name.remove_prefix(1);
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos) return {};
    const std::string_view pid = name.substr(0, dash);
    const std::string_view random = name.substr(dash + 1, 12);
    const std::string_view rest = name.substr(std::min(name.size(), dash + 13));
    if (pid.size() > 9 || !allOf(pid, ::isdigit) || random.size() != 12 ||
        !allOf(random, ::isxdigit))
        return {};
    OwnName own;
    own.pid = static_cast<pid_t>(std::stol(std::string(pid)));
    if (rest == tempSuffix) {
        own.kind = OwnName::Kind::temp;
    } else if (rest.starts_with(linkInfix) && rest.size() > linkInfix.size()) {
        own.kind = OwnName::Kind::keptLink;
        own.file = rest.substr(linkInfix.size());
    } else if (rest.starts_with(copyInfix) && rest.size() > copyInfix.size()) {
        own.kind = OwnName::Kind::keptCopy;
        own.file = rest.substr(copyInfix.size());
    } else {
        return {};
    }
    return own;
}

std::string ownPrefix(const std::string& dir) {
    static std::mt19937_64 random{std::random_device{}()};
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, "%012llx",
                  static_cast<unsigned long long>(random() & 0xffffffffffffULL));
    return (dir.ends_with('/') ? dir : dir + "/") + std::string(tempPrefix) + hostPart() + "-" +
           std::to_string(::getpid()) + "-" + suffix;
}

// Whether two open files hold the same bytes.
bool sameContent(FileSystem& fs, int a, int b) {
    constexpr std::size_t chunk = 1 << 16;
    const auto bufA = std::make_unique<char[]>(chunk);
    const auto bufB = std::make_unique<char[]>(chunk);
    for (off_t at = 0;; at += static_cast<off_t>(chunk)) {
        const ssize_t n = retry([&] { return fs.pread(a, bufA.get(), chunk, at); });
        const ssize_t m = retry([&] { return fs.pread(b, bufB.get(), chunk, at); });
        if (n < 0 || n != m) return false;
        if (n == 0) return true;
        if (std::memcmp(bufA.get(), bufB.get(), static_cast<std::size_t>(n)) != 0) return false;
        if (static_cast<std::size_t>(n) < chunk) return true;
    }
}

bool sameContent(FileSystem& fs, const std::string& a, const std::string& b) {
    const int fa = fs.open(a, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0);
    const int fb = fs.open(b, O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    const bool same = fa >= 0 && fb >= 0 && sameContent(fs, fa, fb);
    if (fa >= 0) fs.close(fa);
    if (fb >= 0) fs.close(fb);
    return same;
}

// What a dead save kept of the file it replaced. When that file is still the one it
// kept, the kept name is only a second name (or a copy) of it and goes. When the file
// was replaced, the kept one is its previous version and becomes the backup. When
// the file is gone, the kept one may be its only copy and stays; so does one that
// another user made, who must not choose this user's backup.
void settleKept(FileSystem& fs, const std::string& path, const std::string& file, bool copy,
                const struct stat& kept) {
    if (kept.st_uid != ::geteuid()) return;
    struct stat now {};
    if (fs.lstat(file, now) != 0 || !S_ISREG(now.st_mode)) return;
    const bool same =
        copy ? sameContent(fs, path, file) : now.st_dev == kept.st_dev && now.st_ino == kept.st_ino;
    if (same)
        fs.unlink(path);
    else
        (void)renameOver(path, file + "~");
}

}  // namespace

std::string tempName(const std::string& dir) {
    return ownPrefix(dir) + std::string(tempSuffix);
}

std::string keptName(const std::string& path, bool copy) {
    const std::size_t slash = path.rfind('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    return ownPrefix(parentDir(path)) + std::string(copy ? copyInfix : linkInfix) + base;
}

void removeDeadTemps(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return;  // a folder that may not be listed keeps what it has
    FileSystem& fs = fileSystem();
    const std::string base = dir.ends_with('/') ? dir : dir + "/";
    while (const dirent* e = ::readdir(d)) {
        const OwnName own = parseOwn(e->d_name);
        // This process's own are not dead, and one that runs (or that this user may
        // not signal) may still be writing its file.
        if (own.kind == OwnName::Kind::none || own.pid <= 0 || own.pid == ::getpid()) continue;
        if (::kill(own.pid, 0) == 0 || errno != ESRCH) continue;
        const std::string path = base + e->d_name;
        struct stat st {};
        if (fs.lstat(path, st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (own.kind == OwnName::Kind::temp)
            fs.unlink(path);
        else
            settleKept(fs, path, base + std::string(own.file), own.kind == OwnName::Kind::keptCopy,
                       st);
    }
    ::closedir(d);
}

}  // namespace storage
