// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/output.h"

#include <unistd.h>

#include <cerrno>

namespace tool {

namespace {

constexpr std::size_t blockSize = 256 * 1024;

// One write may take only part of the data, so the loop goes on from where it stopped; a call
// interrupted by a signal is repeated.
bool writeAll(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, data, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        data += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

}  // namespace

storage::Code Output::open(const std::string& path) {
    // write appends before it checks the size, so the buffer can pass blockSize; the extra 4096
    // bytes leave room for that without a reallocation.
    buffer_.reserve(blockSize + 4096);
    toFile_ = !path.empty();
    if (toFile_) code_ = save_.begin(file_, path, storage::AtomicFile::Kind::replaceOrNew);
    return code_;
}

bool Output::flush() {
    // The first error sticks: after it nothing more is written and its code is kept for finish.
    if (code_ != storage::ok) return false;
    if (toFile_)
        code_ = file_.write(buffer_.data(), buffer_.size());
    else if (!writeAll(STDOUT_FILENO, buffer_.data(), buffer_.size()))
        code_ = storage::writeError;
    buffer_.clear();
    return code_ == storage::ok;
}

bool Output::flushIfFull() {
    return buffer_.size() < blockSize ? code_ == storage::ok : flush();
}

bool Output::write(std::string_view text) {
    buffer_ += text;
    return flushIfFull();
}

void Output::abandon() {
    buffer_.clear();
    if (toFile_) save_.abandon();
    // An error code is left behind so that a later finish cannot commit the save.
    code_ = storage::writeError;
}

storage::Code Output::finish() {
    // The result shows in code_, which decides below between commit and abandon.
    flush();
    if (!toFile_) return code_;
    if (code_ != storage::ok) {
        save_.abandon();
        return code_;
    }
    return code_ = save_.commit();
}

}  // namespace tool
