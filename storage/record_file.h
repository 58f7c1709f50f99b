#pragma once
// A file of fixed-size records over the POSIX calls. Every operation answers with
// the DOS-style I/O result code of its failure (0 for success), because those codes
// are what the program shows and what its callers compare against.
//
// Tests can make the calls fail on purpose through faults(): a read, a write, the
// file sync, the directory sync, the rename and the open.

#include <sys/types.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>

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

// Failures to inject, for tests. An errno of 0 means "no fault", except for
// writeErrno, where 0 makes the chosen write come up short instead of failing.
struct Faults {
    int failWriteAt = 0;  // the k-th record write from now on fails (1-based); 0: none
    int writeErrno = ENOSPC;
    int openErrno = 0;  // every open of a record file fails with it
    int fileSyncErrno = 0;
    int dirSyncErrno = 0;
    int renameErrno = 0;  // the commit of a save (rename or link) fails with it
    int writes = 0;       // record writes done since the faults were set
    int failReadAt = 0;   // the k-th record read from now on fails with 100 (1-based); 0: none
    int reads = 0;        // record reads done since the faults were set
};
// The faults in force; tests assign a fresh Faults{...} and clear it with Faults{}.
Faults& faults();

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
    // Creates a new file of a unique hidden name in dir, with the mode given less
    // the umask, and returns its path in path.
    Code createTemp(const std::string& dir, mode_t mode, std::string& path);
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
    // True when the current byte position is not before the end of the file.
    bool atEnd();
    // Flushes the file's data to the disk (101 on failure).
    Code sync();
    // Closes the file; a failure of the close itself is 101.
    Code close();

  private:
    Code openWith(const std::string& path, int flags);
    int fd_ = -1;
};

// Creates one directory level; its parent must exist. An existing name is 5.
Code makeDirectory(const std::string& path);
// Flushes a directory's entries to the disk, so that a rename in it survives a
// crash. 101 on failure.
Code syncDirectory(const std::string& dir);
// Renames from over to, replacing to if it exists.
Code renameOver(const std::string& from, const std::string& to);
// Renames from to to only when to does not exist: 350 when it does.
Code renameNew(const std::string& from, const std::string& to);

}  // namespace storage
