// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The records of a list in the order in which they lie in memory, each with its position
// in the list. A list as loaded lies in memory in its own order, and a pass over it reads
// memory front to back; after a sort the same pass jumps to another place for every
// record. A pass that reads the records in memory order instead and notes what it finds
// under the records' positions costs the same however the list is sorted.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/litrec.h"

namespace model {

class MemoryOrder {
  public:
    // From this many records on a list is worth ordering: a smaller one fits the caches.
    static constexpr std::size_t fromRecords = 32768;

    // No order: the list is read in its own.
    MemoryOrder() = default;
    // Orders the records of the list, unless it is shorter than fromRecords, already
    // lies in memory nearly in its own order, or the memory for the order cannot be had.
    // Then the order is empty and the list itself is best read in its own order. A big
    // list is ordered on several threads.
    explicit MemoryOrder(const std::vector<plitrec>& records);

    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    // The i-th record in memory and its position in the list.
    plitrec record(std::size_t i) const {
        return reinterpret_cast<plitrec>(base_ + (std::uintptr_t{entries_[i].offset} << unitShift));
    }
    std::size_t position(std::size_t i) const { return entries_[i].position; }

  private:
    // A record as its distance from the lowest record in units of the records'
    // alignment, and its position: 8 bytes a record, 8 MB for a million books.
    struct Entry {
        std::uint32_t offset;
        std::uint32_t position;
    };
    static constexpr unsigned unitShift = 3;
    static_assert(alignof(tlitrec) >= (1u << unitShift));

    std::uintptr_t base_ = 0;
    std::unique_ptr<Entry[]> entries_;
    std::size_t size_ = 0;

    // Fills the entries, records at addresses up to highest, in memory order.
    void order(const std::vector<plitrec>& records, std::uintptr_t highest);
    // The records into out ordered by the stretch of memory (2^shift bytes from base, of
    // which there are stretches) they begin in, on parts threads; where each stretch
    // begins in out, and where the last ends.
    static std::vector<std::uint32_t> byStretch(const std::vector<plitrec>& records,
                                                std::uintptr_t base, unsigned shift,
                                                std::size_t stretches, unsigned parts, Entry* out);
    // Each stretch of stretched into out ordered by slotBits bits of its slots.
    static void bySlot(const Entry* stretched, const std::vector<std::uint32_t>& stretchBegin,
                       unsigned slotBits, unsigned parts, Entry* out);
};

}  // namespace model
