#include "storage/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace storage {

namespace {

Faults currentFaults;

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Repeats a call that a signal interrupted.
template <typename F>
auto retry(F f) {
    decltype(f()) r;
    do r = f();
    while (r < 0 && errno == EINTR);
    return r;
}

}  // namespace

Faults& faults() {
    return currentFaults;
}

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

Code RecordFile::openWith(const std::string& path, int flags) {
    close();
    if (currentFaults.openErrno != 0) return openCode(currentFaults.openErrno, path);
    // Opened without blocking, so that a FIFO named like a catalogue cannot hang the
    // program; only regular files are worked on (a directory, FIFO or device gives 5).
    const int fd =
        retry([&] { return ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666); });
    if (fd < 0) return openCode(errno, path);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return accessDenied;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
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
    static std::mt19937_64 random{std::random_device{}()};
    const std::string prefix = (dir.ends_with('/') ? dir : dir + "/") + ".quillora-";
    for (int attempt = 0;; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "%012llx.tmp",
                      static_cast<unsigned long long>(random() & 0xffffffffffffULL));
        path = prefix + suffix;
        if (currentFaults.openErrno != 0) return openCode(currentFaults.openErrno, path);
        const int fd = retry(
            [&] { return ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode); });
        if (fd >= 0) {
            fd_ = fd;
            return ok;
        }
        if (errno != EEXIST || attempt == 100) return openCode(errno, path);
    }
}

Code RecordFile::read(Record& r) {
    return read(r.data(), r.size());
}

Code RecordFile::write(const Record& r) {
    return write(r.data(), r.size());
}

Code RecordFile::read(char* data, std::size_t size) {
    if (currentFaults.failReadAt != 0 && ++currentFaults.reads == currentFaults.failReadAt)
        return readError;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = retry([&] { return ::read(fd_, data + done, size - done); });
        if (n <= 0) return readError;
        done += static_cast<std::size_t>(n);
    }
    return ok;
}

Code RecordFile::write(const char* data, std::size_t size) {
    std::size_t want = size;
    if (currentFaults.failWriteAt != 0 && ++currentFaults.writes == currentFaults.failWriteAt) {
        if (currentFaults.writeErrno != 0) return writeError;
        want = size / 2;  // a short write: the disk took only part of it
    }
    std::size_t done = 0;
    while (done < want) {
        const ssize_t n = retry([&] { return ::write(fd_, data + done, want - done); });
        if (n <= 0) return writeError;
        done += static_cast<std::size_t>(n);
    }
    return done == size ? ok : writeError;
}

void RecordFile::seekRecord(std::uint64_t i) {
    ::lseek(fd_, static_cast<off_t>(i * recordSize), SEEK_SET);
}

bool RecordFile::atEnd() {
    struct stat st {};
    const off_t pos = ::lseek(fd_, 0, SEEK_CUR);
    if (pos < 0 || ::fstat(fd_, &st) != 0) return true;
    return pos >= st.st_size;
}

Code RecordFile::sync() {
    if (currentFaults.fileSyncErrno != 0) return writeError;
    return retry([&] { return ::fsync(fd_); }) == 0 ? ok : writeError;
}

Code RecordFile::close() {
    if (fd_ < 0) return ok;
    // No retry on EINTR: the descriptor is gone either way on Linux.
    const int r = ::close(fd_);
    fd_ = -1;
    return r == 0 || errno == EINTR ? ok : writeError;
}

Code makeDirectory(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) == 0) return ok;
    return openCode(errno, path);
}

Code syncDirectory(const std::string& dir) {
    if (currentFaults.dirSyncErrno != 0) return writeError;
    const int fd = retry([&] { return ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0) return writeError;
    const int r = retry([&] { return ::fsync(fd); });
    const int err = errno;
    ::close(fd);
    // Some file systems cannot sync a directory at all; their renames are as
    // durable as they get, so that is no failure of the save.
    if (r != 0 && err != EINVAL && err != ENOTSUP) return writeError;
    return ok;
}

Code renameOver(const std::string& from, const std::string& to) {
    if (currentFaults.renameErrno != 0) return openCode(currentFaults.renameErrno, to);
    if (::rename(from.c_str(), to.c_str()) != 0) return openCode(errno, to);
    return ok;
}

Code renameNew(const std::string& from, const std::string& to) {
    int err = currentFaults.renameErrno;
    if (err == 0) {
        // One atomic step where the file system offers it; otherwise link the new
        // name, which fails when it exists, and drop the old one.
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return ok;
        err = errno;
        if (err == EINVAL || err == ENOSYS || err == ENOTSUP) {
            if (::link(from.c_str(), to.c_str()) == 0) {
                ::unlink(from.c_str());
                return ok;
            }
            err = errno;
        }
    }
    return err == EEXIST ? fileExists : openCode(err, to);
}

}  // namespace storage
