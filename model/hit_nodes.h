// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The nodes of a catalogue's hit list. A search or a filter of a big catalogue makes a
// node for most of its records and releases them all at the next keystroke: made one by
// one from the heap, that is a million allocations and a million frees. The nodes are
// taken from blocks the store keeps instead, handed out in turn, and all given back at
// once by emptying the store, which costs nothing per node; a node given back alone is
// kept for the next one asked for.

#include <cstddef>
#include <memory>
#include <vector>

#include "model/litrec.h"

namespace model {

class HitNodes {
  public:
    HitNodes() = default;
    ~HitNodes();
    HitNodes(const HitNodes&) = delete;
    HitNodes& operator=(const HitNodes&) = delete;

    // A node for r, followed by next. Throws std::bad_alloc when no block can be had.
    psuchrec make(plitrec r, psuchrec next = nullptr);
    // Takes back one node that nobody links to any more.
    void give(psuchrec node) noexcept;
    // Gives every node back at once; the blocks stay for the nodes of the next list.
    // Every node made before is gone, wherever it was linked.
    void clear() noexcept;
    // Makes room for n nodes in all, so that after clear() n nodes are made without a
    // block more, and without failing. Throws std::bad_alloc when the blocks cannot be
    // had, and then nothing has changed but the room.
    void reserve(std::size_t n);
    // Gives every node back and the blocks to the heap.
    void release() noexcept;

  private:
    // Adds a block; throws std::bad_alloc.
    void grow();

    std::vector<std::unique_ptr<tsuchrec[]>> blocks_;
    std::vector<std::size_t> sizes_;  // the number of nodes of each block
    std::size_t capacity_ = 0;        // the nodes of all blocks
    std::size_t block_ = 0;           // the block nodes are handed out of
    std::size_t used_ = 0;            // the nodes of that block handed out so far
    psuchrec given_ = nullptr;        // the nodes given back alone, linked by next
};

}  // namespace model
