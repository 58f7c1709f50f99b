// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a damaged catalogue file record by record, without the password: every
// record that can be read whole and looks like one is kept, and what is not is told
// with its place. The file is only ever opened for reading.
//
// A record looks like one when each text field ends within its width, holds no byte
// that no text field holds (control bytes other than tab, CR and LF), the title is
// given (the program stores no record without one), and its memo
// number is one the catalogue's memo counter has handed out. Where one does not,
// bytes may have been inserted or cut out: salvage then looks, byte by byte, for the
// next place where records that look like records begin again, and reports the gap
// between.

#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/catalogue.h"
#include "storage/record_file.h"

namespace tool {

// Reads n bytes at offset into buf as pread does; tests put read errors in its place.
using ReadAt = std::function<ssize_t(int fd, void* buf, std::size_t n, off_t offset)>;

struct Dropped {
    enum class Kind {
        unreadable,  // a read error, or the password record read only in part
        torn,        // the bytes of a record torn off at the end of the file
        foreign,     // a record whose bytes are no record's
        gap,         // bytes between records that are no whole record
        keptForeign  // a foreign record kept all the same (--keep-all)
    };
    Kind kind;
    std::uint64_t record;  // its number, counted in records of the file's start
    std::uint64_t offset;  // its first byte
    std::uint64_t bytes;   // how many bytes of the file are lost with it
    std::string why;       // German, UTF-8
};

struct SalvageOptions {
    bool keepAll = false;  // keep foreign records and read on without looking for a gap
    ReadAt readAt = ::pread;
};

struct Salvaged {
    storage::Code code = storage::ok;  // the file could not be opened or holds no record
    // The password record, when it could be read.
    std::optional<storage::Record> passwordRecord;
    // What is wrong with the password record that was read (German); empty when
    // every field holds what the program writes there.
    std::vector<std::string> passwordFaults;
    std::uint64_t wholeRecords = 0;  // catalogue records the file's length has room for
    std::uint64_t kept = 0;          // those appended to the record list
    std::vector<Dropped> dropped;    // in the order of the file

    // Whether NEWFILE can take the password record as it is.
    bool passwordUsable() const { return passwordRecord && passwordFaults.empty(); }
};

// Appends every record of the file that can be read whole and looks like one to
// the record list, in file order.
Salvaged salvageRecords(model::Catalogue& catalogue, const std::string& file,
                        const SalvageOptions& options = {});

// Writes the salvaged records to a new file, which must not exist yet, with the
// password record as the program reads and saves it: the same password, memo
// folder, memo counter and sort, and the count of the records kept. Without a
// usable password record the file gets what a new catalogue has: the password
// given (scrambled; the empty one without), sorting by title, and a memo counter
// past every memo number kept; the memo folder of a damaged password record is
// kept when it is one.
storage::Code saveSalvaged(model::Catalogue& catalogue, const Salvaged& s,
                           const std::string& newFile, const model::Titelarray* passwort = nullptr);

// What was kept and what was dropped where, for the user (UTF-8, German);
// passwordAsked tells that NEWFILE got a new password.
std::string salvageReport(const Salvaged& s, const std::string& newFile,
                          bool passwordAsked = false);

}  // namespace tool
