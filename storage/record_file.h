// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file of fixed-size records over the POSIX calls. Every operation answers with
// the DOS-style I/O result code of its failure (0 for success), because those codes
// are what the program shows and what its callers compare against.
//
// Reading and writing go through a block buffer, so that a file of many records costs
// a few large system calls instead of one or more per record; the position is kept
// here, not asked of the system. Every system call goes through fileSystem().

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace storage {

using Code = std::int16_t;

// The result codes of the file operations.
constexpr Code ok = 0;
constexpr Code fileNotFound = 2;
constexpr Code pathNotFound = 3;
constexpr Code tooManyOpenFiles = 4;
constexpr Code accessDenied = 5;
constexpr Code notEnoughMemory = 8;
constexpr Code readError = 100;
constexpr Code writeError = 101;
// The program's own code: saving under a new name found that the name exists.
constexpr Code fileExists = 350;

constexpr std::size_t recordSize = 394;
using Record = std::array<char, recordSize>;

// The code for a failed open, create or rename of path with the given errno. A
// missing file is 2 where its directory exists and 3 where it does not.
Code openCode(int err, const std::string& path);

// The directory part of a path ("." for a bare name, "/" for a name in the root).
std::string parentDir(const std::string& path);

class RecordFile {
  public:
    RecordFile() = default;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    ~RecordFile();

    // Opens an existing file for reading and writing.
    Code openExisting(const std::string& path);
    // Opens an existing file for reading only.
    Code openForReading(const std::string& path);
    // Creates the file, or empties it when it exists, for reading and writing.
    Code create(const std::string& path);
    // Creates a new file of a unique hidden name in dir (see tempName), with the
    // mode given less the umask, and returns its path in path.
    Code createTemp(const std::string& dir, mode_t mode, std::string& path);
    // Creates a file in dir that has no name until linkName gives it one, so that
    // nothing is left behind when the program dies while writing it. ENOTSUP and the
    // like, where the file system or the system cannot do that, come back as errno
    // in unsupported (the code is then 0 and no file open); other failures as codes.
    Code createUnnamed(const std::string& dir, mode_t mode, int& unsupported);
    // Gives the unnamed file the name path, which must not exist (350 if it does).
    Code linkName(const std::string& path);
    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    // Reads the next whole record; a short read is 100.
    Code read(Record& r);
    // Writes one whole record; a short write or a full disk is 101.
    Code write(const Record& r);
    // The same for records of any size n.
    Code read(char* data, std::size_t n);
    Code write(const char* data, std::size_t n);
    // Moves to record i; the position counts in bytes from the start.
    void seekRecord(std::uint64_t i);
    // True when the current byte position is not before the end of the file, as
    // its size was when it was opened and as this file has written it since.
    bool atEnd() const;
    // Where the next read or write begins, in bytes from the start.
    std::uint64_t position() const { return pos_; }
    // The file's length, as it was when it was opened and as this file has written it.
    std::uint64_t size() const { return size_; }
    // Writes out what is buffered and flushes the file's data to the disk (101 on
    // failure).
    Code sync();
    // Writes out what is buffered and closes the file; a failure of either is 101.
    Code close();
    // Closes the file and drops what is buffered, for a file that is given up.
    void discard();

  private:
    Code openWith(const std::string& path, int flags);
    Code flush();
    void opened(int fd, std::uint64_t size);

    int fd_ = -1;
    std::uint64_t pos_ = 0;   // where the next read or write begins
    std::uint64_t size_ = 0;  // the file's length as far as this file knows it
    // One block: the bytes read ahead from offset bufAt_, or those written but not
    // yet handed to the system, which belong at bufAt_.
    std::unique_ptr<char[]> buf_;
    std::size_t bufCap_ = 0;
    std::size_t bufLen_ = 0;
    std::size_t bufUsed_ = 0;  // of a read block, what has been handed out
    std::uint64_t bufAt_ = 0;
    bool writing_ = false;  // the block holds written bytes
    bool failed_ = false;   // a write of the block failed; the file is spoilt
};

// Creates one directory level; its parent must exist. An existing name is 5.
Code makeDirectory(const std::string& path);
// Flushes a directory's entries to the disk, so that a rename in it survives a
// crash. 101 on failure. A directory that cannot be synced at all, or opened for
// it (one that may be written but not listed), is no failure: its renames are as
// durable as they get.
Code syncDirectory(const std::string& dir);
// Makes new files, written into dir without their syncs (AtomicFile::syncNewLater),
// durable with dir: one sync of the file system they lie on where the system offers it
// (thousands of memos in a second instead of a minute), otherwise each file's.
Code syncNewFiles(const std::vector<std::string>& files, const std::string& dir);
// Renames from over to, replacing to if it exists.
Code renameOver(const std::string& from, const std::string& to);
// Renames from to to only when to does not exist: 350 when it does.
Code renameNew(const std::string& from, const std::string& to);
// Makes to a second name of the file from; 350 when to exists. The errno of a
// failure is left for the caller.
Code linkNew(const std::string& from, const std::string& to);

// The name of a temporary file of this program in dir: ".quillora-", the host, the
// process and a random part, ".tmp". Host and process tell later whether the
// program that made it still runs.
std::string tempName(const std::string& dir);
// The name under which a save keeps the file path that it replaces until the new
// file is safely in place: tempName's form with ".old." (a second name of the file)
// or ".copy." (a copy of it) and the file's own name instead of ".tmp", so that a
// later run can tell whose previous version it holds.
std::string keptName(const std::string& path, bool copy);
// Clears away what a run of this program on this host left in dir when it died:
// only names of tempName's or keptName's form whose process no longer runs, and
// only regular files. A temporary file goes. A kept file goes while its file is
// still the one it kept; it becomes that file's backup once the file has been
// replaced; it stays when the file is gone or someone else made it. Nothing else in
// dir is touched; failures are ignored.
void removeDeadTemps(const std::string& dir);

}  // namespace storage
