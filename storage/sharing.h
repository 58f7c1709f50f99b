// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two people, one catalogue: a lock beside an open catalogue that tells a second
// Quillora who has it open, and the identity of a catalogue file on disk, so that a
// save can notice that someone else has written it since it was loaded.

#include <sys/types.h>

#include <ctime>
#include <string>

namespace storage {

// Who holds a catalogue: written into the lock file by its holder.
struct LockHolder {
    std::string user;   // login name
    std::string host;   // the computer
    long pid = 0;       // the holder's process
    std::string since;  // when the lock was taken, "22.12.2026 17:05" in local time
};

// The holder this program is.
LockHolder currentHolder();

// The lock file of a catalogue: ".NAME.lock" beside the file a save writes (the
// target of a symbolic link), so that every name of one file shares one lock.
std::string lockPath(const std::string& catalogue);

// The lock itself is a write lock on one byte of the lock file, owned by the open file
// (not the process), so the system drops it when its holder ends in any way: a lock
// file that nobody holds is the leftover of a holder that died, and is taken over.
// The byte lies far beyond the text, so that the text can be read while it is held.
class CatalogueLock {
  public:
    enum class Result {
        taken,        // this one holds it now
        heldByOther,  // another holder has it; see holder
        unavailable,  // no lock can be had here (folder not writable, no locks on it,
                      // or the catalogue is no file)
        // A file of the lock's name is there that this program will not write: a
        // symbolic link, a FIFO, a folder, a file with more than one name, or
        // another user's that nobody holds and that may not be removed; or the
        // catalogue's name is a link that is not followed (see trustedTarget).
        unusable,
    };

    CatalogueLock() = default;
    ~CatalogueLock() { release(); }
    CatalogueLock(const CatalogueLock&) = delete;
    CatalogueLock& operator=(const CatalogueLock&) = delete;

    // Takes the lock of the catalogue, writing me into it. When another holds it,
    // holder receives what that one wrote (fields may be empty if it could not be
    // read). A lock held already is released first.
    Result tryLock(const std::string& catalogue, LockHolder* holder = nullptr,
                   const LockHolder& me = currentHolder());
    // Removes the lock file and gives up the lock; nothing when none is held.
    void release();
    bool held() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

  private:
    Result takeCreated(int fd, const std::string& path, const LockHolder& me, LockHolder* holder);

    int fd_ = -1;
    std::string path_;
};

// What identifies the content of a file on disk without reading it: a replaced file
// has another inode, a rewritten one another size or modification time.
struct FileStamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    friend bool operator==(const FileStamp& a, const FileStamp& b) {
        return a.exists == b.exists && a.dev == b.dev && a.ino == b.ino && a.size == b.size &&
               a.mtime.tv_sec == b.mtime.tv_sec && a.mtime.tv_nsec == b.mtime.tv_nsec;
    }
};

// The stamp of the file a path names (following symbolic links); exists is false when
// there is none.
FileStamp stampOf(const std::string& path);

}  // namespace storage
