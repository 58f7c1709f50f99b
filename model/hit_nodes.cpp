// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/hit_nodes.h"

#include <algorithm>

// Under AddressSanitizer a node that is not handed out is marked unusable, so that a
// node still used after it was given back, or after the store was emptied, is reported
// as a use after free would be.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QUILLORA_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define QUILLORA_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define QUILLORA_POISON(p, n) static_cast<void>(0)
#define QUILLORA_UNPOISON(p, n) static_cast<void>(0)
#endif

namespace model {

namespace {
// The first block is small (a search of a small catalogue finds a few books); each
// further one is as big as all before it, up to a megabyte.
constexpr std::size_t firstBlock = 256;
constexpr std::size_t largestBlock = 65536;
}  // namespace

HitNodes::~HitNodes() {
    release();
}

void HitNodes::grow() {
    const std::size_t size = std::clamp(capacity_, firstBlock, largestBlock);
    blocks_.reserve(blocks_.size() + 1);
    sizes_.reserve(sizes_.size() + 1);
    auto block = std::make_unique<tsuchrec[]>(size);
    QUILLORA_POISON(block.get(), size * sizeof(tsuchrec));
    blocks_.push_back(std::move(block));
    sizes_.push_back(size);
    capacity_ += size;
}

psuchrec HitNodes::make(plitrec r, psuchrec next) {
    psuchrec node = nullptr;
    if (given_ != nullptr) {
        node = given_;
        QUILLORA_UNPOISON(node, sizeof(tsuchrec));
        given_ = node->next;
    } else {
        while (block_ < blocks_.size() && used_ == sizes_[block_]) {
            ++block_;
            used_ = 0;
        }
        if (block_ == blocks_.size()) {
            grow();
            used_ = 0;
        }
        node = &blocks_[block_][used_++];
        QUILLORA_UNPOISON(node, sizeof(tsuchrec));
    }
    node->next = next;
    node->pElement = r;
    return node;
}

void HitNodes::give(psuchrec node) noexcept {
    if (node == nullptr) return;
    node->next = given_;
    node->pElement = nullptr;
    given_ = node;
    QUILLORA_POISON(node, sizeof(tsuchrec));
}

void HitNodes::clear() noexcept {
    for (std::size_t b = 0; b < blocks_.size() && b <= block_; ++b)
        QUILLORA_POISON(blocks_[b].get(), sizes_[b] * sizeof(tsuchrec));
    block_ = 0;
    used_ = 0;
    given_ = nullptr;
}

void HitNodes::reserve(std::size_t n) {
    while (capacity_ < n) grow();
}

void HitNodes::release() noexcept {
    for (std::size_t b = 0; b < blocks_.size(); ++b)
        QUILLORA_UNPOISON(blocks_[b].get(), sizes_[b] * sizeof(tsuchrec));
    blocks_.clear();
    blocks_.shrink_to_fit();
    sizes_.clear();
    sizes_.shrink_to_fit();
    capacity_ = 0;
    block_ = 0;
    used_ = 0;
    given_ = nullptr;
}

}  // namespace model
