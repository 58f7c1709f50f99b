// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/sharing.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "storage/atomic_file.h"
#include "storage/record_file.h"

namespace storage {

namespace {

// The locked byte: far beyond any text in the file, so that a reader is never kept
// from the text by a file system whose locks are binding for reads too.
constexpr off_t lockedByte = off_t{1} << 30;
// The most of a lock file that is read: a holder writes a few short lines.
constexpr std::size_t maxText = 4096;

// The file a save writes: the target of a symbolic link, or the name itself.
std::string resolved(const std::string& name) {
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(name.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : name;
}

std::string baseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A write lock request for the locked byte.
struct flock lockedByteRequest() {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = lockedByte;
    fl.l_len = 1;
    return fl;
}

// A write lock on the locked byte, owned by the open file where the system offers
// that, else by the process. -1 with errno when it cannot be had.
int lockByte(int fd) {
    struct flock fl = lockedByteRequest();
    int r = ::fcntl(fd, F_OFD_SETLK, &fl);
    if (r != 0 && errno == EINVAL) {
        fl.l_pid = 0;
        r = ::fcntl(fd, F_SETLK, &fl);
    }
    return r;
}

// True when someone holds the locked byte; for a file this program may only read.
bool someoneHolds(int fd) {
    struct flock fl = lockedByteRequest();
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) {
        fl = lockedByteRequest();
        if (::fcntl(fd, F_GETLK, &fl) != 0) return false;
    }
    return fl.l_type != F_UNLCK;
}

std::string text(const LockHolder& h) {
    return "Quillora\nuser=" + h.user + "\nhost=" + h.host + "\npid=" + std::to_string(h.pid) +
           "\nsince=" + h.since + "\n";
}

LockHolder parse(const std::string& t) {
    LockHolder h;
    std::size_t start = 0;
    while (start < t.size()) {
        std::size_t end = t.find('\n', start);
        if (end == std::string::npos) end = t.size();
        const std::string line = t.substr(start, end - start);
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos) {
            const std::string key = line.substr(0, eq);
            const std::string value = line.substr(eq + 1);
            if (key == "user") h.user = value;
            if (key == "host") h.host = value;
            if (key == "since") h.since = value;
            if (key == "pid") h.pid = std::strtol(value.c_str(), nullptr, 10);
        }
        start = end + 1;
    }
    return h;
}

LockHolder readHolder(int fd) {
    std::string t(maxText, '\0');
    const ssize_t n = ::pread(fd, t.data(), t.size(), 0);
    t.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return parse(t);
}

// True when path still names the file open at fd: a holder that gave up the lock
// removes the file, and a lock on a removed file locks nobody out.
bool stillThere(int fd, const std::string& path) {
    struct stat a {
    }, b{};
    return ::fstat(fd, &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

}  // namespace

LockHolder currentHolder() {
    LockHolder h;
    if (const passwd* pw = ::getpwuid(::geteuid()); pw != nullptr && pw->pw_name != nullptr)
        h.user = pw->pw_name;
    else if (const char* u = std::getenv("USER"))
        h.user = u;
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0) h.host = host;
    h.pid = static_cast<long>(::getpid());
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char when[32] = {};
    if (::localtime_r(&now, &local) != nullptr)
        std::strftime(when, sizeof when, "%d.%m.%Y %H:%M", &local);
    h.since = when;
    return h;
}

std::string lockPath(const std::string& catalogue) {
    const std::string file = resolved(catalogue);
    const std::string dir = parentDir(file);
    return (dir.ends_with('/') ? dir : dir + "/") + "." + baseName(file) + ".lock";
}

namespace {

// The lock file is made here with a mode of its own, whatever the catalogue's: every
// user may read who holds it, nobody else may write it, and nothing in it runs.
int createLockFile(const std::string& path) {
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

// What a lock file that is there already is. It is only ever opened for reading and
// looked at through that descriptor: a name that another user of the folder may have
// put there (a link to someone's file, a FIFO, a folder) is never written.
enum class Found { held, stale, unusable, gone };

Found inspect(const std::string& path, LockHolder* holder) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? Found::gone : Found::unusable;
    struct stat st {};
    Found found = Found::unusable;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1) {
        found = someoneHolds(fd) ? Found::held : Found::stale;
        if (found == Found::held && holder != nullptr) *holder = readHolder(fd);
    }
    ::close(fd);
    return found;
}

}  // namespace

CatalogueLock::Result CatalogueLock::tryLock(const std::string& catalogue, LockHolder* holder,
                                             const LockHolder& me) {
    release();
    std::string file;
    if (trustedTarget(catalogue, file) != ok) return Result::unusable;
    // Only a catalogue that is a file gets a lock beside it: a name for a device or a
    // FIFO would put one into /dev or wherever that points.
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Result::unavailable;
    const std::string path = lockPath(file);
    // A few rounds, for a holder that removes its file just as this one looks at it.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = createLockFile(path);
        if (fd >= 0) {
            const Result r = takeCreated(fd, path, me, holder);
            if (r != Result::unavailable || held()) return r;
            if (errno != ESTALE) return r;
            continue;
        }
        if (errno != EEXIST) return Result::unavailable;
        switch (inspect(path, holder)) {
            case Found::held:
                return Result::heldByOther;
            case Found::unusable:
                return Result::unusable;
            case Found::gone:
                break;
            case Found::stale:
                // Left by a holder that is gone: it goes, and a new one is made. One
                // that may not be removed (another user's, in a sticky folder) stays.
                if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Result::unusable;
                break;
        }
    }
    return Result::unavailable;
}

// The lock on a file this call has just made. ESTALE in errno with unavailable: the
// file was removed meanwhile, and another round may make it anew.
CatalogueLock::Result CatalogueLock::takeCreated(int fd, const std::string& path,
                                                 const LockHolder& me, LockHolder* holder) {
    if (lockByte(fd) != 0) {
        const int err = errno;
        Result r = Result::unavailable;
        if (err == EAGAIN || err == EACCES) {
            if (holder != nullptr) *holder = readHolder(fd);
            r = Result::heldByOther;
        } else {
            ::unlink(path.c_str());
        }
        ::close(fd);
        return r;
    }
    if (!stillThere(fd, path)) {
        ::close(fd);
        errno = ESTALE;
        return Result::unavailable;
    }
    const std::string t = text(me);
    if (::pwrite(fd, t.data(), t.size(), 0) != static_cast<ssize_t>(t.size())) {
        ::unlink(path.c_str());
        ::close(fd);
        errno = EIO;
        return Result::unavailable;
    }
    fd_ = fd;
    path_ = path;
    return Result::taken;
}

void CatalogueLock::release() {
    if (fd_ < 0) return;
    // Removed while still held, so that nobody takes a lock on a file about to go.
    ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

FileStamp stampOf(const std::string& path) {
    FileStamp s;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return s;
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime = st.st_mtim;
    return s;
}

}  // namespace storage
