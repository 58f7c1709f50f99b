// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file to be read once from start to end, mapped into memory instead of copied:
// the pages that have been read can be given back as the reading goes on, so that a
// large import does not hold the whole file beside the catalogue it makes.

#include <cstddef>
#include <string>
#include <string_view>

#include "storage/record_file.h"

namespace tool {

class MappedInput {
  public:
    MappedInput() = default;
    MappedInput(const MappedInput&) = delete;
    MappedInput& operator=(const MappedInput&) = delete;
    ~MappedInput();

    // Opens the file for reading and maps all of it; a file that cannot be mapped (a
    // pipe, say) is read into memory instead.
    storage::Code open(const std::string& path);
    std::string_view data() const { return data_; }
    // Gives back the pages that lie wholly before offset, since the last call (or from
    // the start, when offset lies before that call's); a later read of them finds them
    // in the file again. Does nothing for a file that was read into memory.
    void release(std::size_t offset);
    // Unmaps the file.
    void close();

  private:
    void* map_ = nullptr;
    std::size_t size_ = 0;
    std::size_t released_ = 0;
    std::string copy_;  // when the file could not be mapped
    std::string_view data_;
};

}  // namespace tool
