// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a damaged catalogue file record by record, without the password: every
// record that can be read whole is kept, and what cannot is told with its place.
// The file is only ever opened for reading.

#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "storage/record_file.h"

namespace tool {

// Reads n bytes at offset into buf as pread does; tests put read errors in its place.
using ReadAt = std::function<ssize_t(int fd, void* buf, std::size_t n, off_t offset)>;

struct Dropped {
    std::uint64_t record;  // its number in the file; the password record is 0
    std::uint64_t offset;  // its first byte
    std::uint64_t bytes;   // how many bytes of the file are lost with it
    std::string why;       // German, UTF-8
};

struct Salvaged {
    storage::Code code = storage::ok;  // the file could not be opened or holds no record
    // The password record, when it could be read.
    std::optional<storage::Record> passwordRecord;
    std::uint64_t wholeRecords = 0;  // catalogue records the file's length has room for
    std::uint64_t kept = 0;          // those appended to the record list
    std::vector<Dropped> dropped;    // in the order of the file
};

// Appends every whole catalogue record of the file to the record list, in file
// order; a record that cannot be read is left out, and so are the bytes of a record
// torn off at the end.
Salvaged salvageRecords(const std::string& file, const ReadAt& readAt = ::pread);

// Writes the salvaged records to a new file, which must not exist yet, with the
// password record as the program reads and saves it: the same password, memo
// folder, memo counter and sort, and the count of the records kept. Without a
// readable password record the file gets what a new catalogue has: the empty
// password, no memo folder, sorting by title, and a memo counter past every memo
// number kept.
storage::Code saveSalvaged(const Salvaged& s, const std::string& newFile);

// What was kept and what was dropped where, for the user (UTF-8, German).
std::string salvageReport(const Salvaged& s, const std::string& newFile);

}  // namespace tool
