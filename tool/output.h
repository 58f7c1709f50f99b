// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a command's text goes: standard output, or a file that is written whole or
// not at all. Text is gathered in a buffer and goes out in large blocks as it is
// made, so that nothing the size of the catalogue is held in memory.
//
// A file is saved as the catalogue is saved: into an unnamed temporary file beside
// it, which is synced and only then put in place, so that a program killed while
// writing leaves nothing behind, and the file replaced keeps its mode and group.

#include <string>
#include <string_view>

#include "storage/atomic_file.h"
#include "storage/record_file.h"

namespace tool {

class Output {
  public:
    Output() = default;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Empty path: standard output. Otherwise begins the save of path; the code of
    // what failed when it cannot be begun.
    storage::Code open(const std::string& path);
    // Appends text; false once a write has failed.
    bool write(std::string_view text);
    // The buffer the caller may append to directly; written by the next flush.
    std::string& buffer() { return buffer_; }
    // Writes the buffer when it has grown large; false once a write has failed.
    bool flushIfFull();
    // Writes what is left; a file is then put in its place. 0 on success, otherwise
    // the code of what failed, and a file keeps its previous content (or stays
    // absent).
    storage::Code finish();
    // Gives the output up: a file keeps its previous content (or stays absent); what
    // went to standard output stays there.
    void abandon();

  private:
    bool flush();

    std::string buffer_;
    bool toFile_ = false;
    storage::RecordFile file_;
    storage::AtomicFile save_;
    storage::Code code_ = storage::ok;
};

}  // namespace tool
