// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/mapped_input.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "storage/record_file.h"

namespace tool {

MappedInput::~MappedInput() {
    close();
}

storage::Code MappedInput::open(const std::string& path) {
    close();
    storage::RecordFile f;
    storage::Code code = f.openForReading(path);
    if (code != storage::ok) return code;
    struct stat st {};
    if (::fstat(f.fd(), &st) != 0) return storage::readError;
    size_ = static_cast<std::size_t>(st.st_size);
    if (size_ == 0) return storage::ok;
    // The mapping stays valid after its descriptor is closed, so f need not outlive this call.
    void* m = S_ISREG(st.st_mode) ? ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, f.fd(), 0)
                                  : MAP_FAILED;
    if (m != MAP_FAILED) {
        ::madvise(m, size_, MADV_SEQUENTIAL);
        map_ = m;
        data_ = std::string_view(static_cast<const char*>(m), size_);
        return storage::ok;
    }
    copy_.assign(size_, '\0');
    code = f.read(copy_.data(), copy_.size());
    if (code != storage::ok) return code;
    // data_ views copy_ here, so copy_ must stay unchanged while the text is in use. map_ stays
    // null, which is how release and close tell this case from a mapping.
    data_ = copy_;
    return storage::ok;
}

void MappedInput::release(std::size_t offset) {
    if (map_ == nullptr) return;
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // Rounded down to a page boundary, so the page still being read stays: with pages of 4096
    // bytes, offset 10000 gives 8192.
    const std::size_t end = offset / page * page;
    // A second pass over the file starts again from its beginning.
    const std::size_t from = end >= released_ ? released_ : 0;
    // The mapping is read-only, so dropping its pages loses no data.
    if (end > from) ::madvise(static_cast<char*>(map_) + from, end - from, MADV_DONTNEED);
    released_ = end;
}

void MappedInput::close() {
    if (map_ != nullptr) ::munmap(map_, size_);
    map_ = nullptr;
    // munmap needs the old size_, so it is reset only after the unmapping.
    size_ = released_ = 0;
    copy_.clear();
    copy_.shrink_to_fit();
    data_ = {};
}

}  // namespace tool
