// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a command's text goes: standard output, or a file that is written whole or
// not at all. Text is gathered in a buffer and goes out in large blocks as it is
// made, so that nothing the size of the catalogue is held in memory.

#include <string>
#include <string_view>

namespace tool {

class Output {
  public:
    Output() = default;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    // A file that was begun and not finished is removed.
    ~Output();

    // Empty path: standard output. Otherwise a hidden temporary file beside path,
    // which finish() puts in its place. False (and errno) when it cannot be made.
    bool open(const std::string& path);
    // Appends text; false once a write has failed (the errno is kept for finish()).
    bool write(std::string_view text);
    // The buffer the caller may append to directly; written by the next flush.
    std::string& buffer() { return buffer_; }
    // Writes the buffer when it has grown large; false once a write has failed.
    bool flushIfFull();
    // Writes what is left; for a file: syncs it, renames it over path and syncs the
    // folder. 0 on success, otherwise the errno of what failed, and a file keeps its
    // previous content (or stays absent).
    int finish();

  private:
    bool flush();
    void abandon();

    std::string buffer_;
    std::string path_, temp_;
    int fd_ = -1;
    int errno_ = 0;
};

}  // namespace tool
