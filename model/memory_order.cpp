// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/memory_order.h"

#include <algorithm>
#include <limits>
#include <new>

#include "model/parallel.h"

namespace model {
namespace {

// The records are first put in order of the stretch of memory they begin in, 64 KB, or
// more where they lie spread over more than 2^14 such stretches; then each stretch in
// order of the slot a record begins in. A record is longer than a slot, so that no two
// begin in one slot.
constexpr unsigned stretchShift = 16;
constexpr unsigned maxStretchBits = 14;
constexpr unsigned slotShift = 8;
static_assert(sizeof(tlitrec) >= (1u << slotShift));
// A stretch is ordered by at most this many bits of its slots: in a bigger one the
// records of neighbouring slots keep the list's order among themselves.
constexpr unsigned maxSlotBits = 12;

// The passes of the ordering are short, but the threads of a pass are started only once.
unsigned orderingParts(std::size_t n) {
    return workersFor(n);
}

std::uintptr_t address(plitrec r) {
    return reinterpret_cast<std::uintptr_t>(r);
}

// Where in memory a list lies and how often a record lies below the one before it.
struct Extent {
    std::uintptr_t lowest = std::numeric_limits<std::uintptr_t>::max();
    std::uintptr_t highest = 0;
    std::size_t falls = 0;
};

Extent extentOf(const std::vector<plitrec>& records, unsigned parts) {
    const std::size_t n = records.size();
    std::vector<Extent> extents(parts);
    inParallel(parts, [&](unsigned part) {
        const std::size_t end = sliceBegin(n, parts, part + 1);
        Extent e;
        for (std::size_t k = sliceBegin(n, parts, part); k < end; ++k) {
            const std::uintptr_t a = address(records[k]);
            e.lowest = std::min(e.lowest, a);
            e.highest = std::max(e.highest, a);
            if (k > 0 && a < address(records[k - 1])) ++e.falls;
        }
        extents[part] = e;
    });
    Extent all;
    for (const Extent& e : extents) {
        all.lowest = std::min(all.lowest, e.lowest);
        all.highest = std::max(all.highest, e.highest);
        all.falls += e.falls;
    }
    return all;
}

}  // namespace

MemoryOrder::MemoryOrder(const std::vector<plitrec>& records) {
    const std::size_t n = records.size();
    if (n < fromRecords || n > std::numeric_limits<std::uint32_t>::max()) return;
    try {
        const Extent extent = extentOf(records, orderingParts(n));
        // A list that mostly climbs through memory is read as well in its own order.
        if (extent.falls <= n / 64) return;
        if ((extent.highest - extent.lowest) >> unitShift >
            std::numeric_limits<std::uint32_t>::max())
            return;
        base_ = extent.lowest;
        order(records, extent.highest);
    } catch (const std::bad_alloc&) {
        entries_.reset();
        size_ = 0;
    }
}

void MemoryOrder::order(const std::vector<plitrec>& records, std::uintptr_t highest) {
    const std::size_t n = records.size();
    const unsigned parts = orderingParts(n);
    const std::uintptr_t span = highest - base_;
    unsigned shift = stretchShift;
    while ((span >> shift) >= (std::uintptr_t{1} << maxStretchBits)) ++shift;
    const auto stretched = std::make_unique_for_overwrite<Entry[]>(n);
    const std::vector<std::uint32_t> stretchBegin =
        byStretch(records, base_, shift, (span >> shift) + 1, parts, stretched.get());
    entries_ = std::make_unique_for_overwrite<Entry[]>(n);
    bySlot(stretched.get(), stretchBegin, std::min(maxSlotBits, shift - slotShift), parts,
           entries_.get());
    size_ = n;
}

std::vector<std::uint32_t> MemoryOrder::byStretch(const std::vector<plitrec>& records,
                                                  std::uintptr_t base, unsigned shift,
                                                  std::size_t stretches, unsigned parts,
                                                  Entry* out) {
    const std::size_t n = records.size();
    const auto stretchOf = [&](plitrec r) { return (address(r) - base) >> shift; };
    // Each thread counts the records of its slice of the list per stretch, then writes
    // them behind those of the lower stretches and of the same stretch in the slices
    // before it.
    std::vector<std::uint32_t> next(parts * stretches);
    std::vector<std::uint32_t> stretchBegin(stretches + 1);
    inParallel(parts, [&](unsigned part) {
        std::uint32_t* count = &next[part * stretches];
        const std::size_t end = sliceBegin(n, parts, part + 1);
        for (std::size_t k = sliceBegin(n, parts, part); k < end; ++k)
            ++count[stretchOf(records[k])];
    });
    std::uint32_t place = 0;
    for (std::size_t s = 0; s < stretches; ++s) {
        stretchBegin[s] = place;
        for (unsigned part = 0; part < parts; ++part) {
            const std::uint32_t count = next[part * stretches + s];
            next[part * stretches + s] = place;
            place += count;
        }
    }
    stretchBegin[stretches] = place;
    inParallel(parts, [&](unsigned part) {
        std::uint32_t* at = &next[part * stretches];
        const std::size_t end = sliceBegin(n, parts, part + 1);
        for (std::size_t k = sliceBegin(n, parts, part); k < end; ++k) {
            const plitrec r = records[k];
            out[at[stretchOf(r)]++] =
                Entry{static_cast<std::uint32_t>((address(r) - base) >> unitShift),
                      static_cast<std::uint32_t>(k)};
        }
    });
    return stretchBegin;
}

void MemoryOrder::bySlot(const Entry* stretched, const std::vector<std::uint32_t>& stretchBegin,
                         unsigned slotBits, unsigned parts, Entry* out) {
    // A counting sort of each stretch that stays in the caches.
    const std::size_t stretches = stretchBegin.size() - 1;
    const std::size_t slots = std::size_t{1} << slotBits;
    const auto slotOf = [&](const Entry& e) {
        return (e.offset >> (slotShift - unitShift)) & (slots - 1);
    };
    std::vector<std::uint32_t> counts(parts * slots);
    inParallel(parts, [&](unsigned part) {
        std::uint32_t* const count = &counts[part * slots];
        const std::size_t last = sliceBegin(stretches, parts, part + 1);
        for (std::size_t s = sliceBegin(stretches, parts, part); s < last; ++s) {
            const std::uint32_t begin = stretchBegin[s], end = stretchBegin[s + 1];
            if (end - begin < 2) {
                std::copy(stretched + begin, stretched + end, out + begin);
                continue;
            }
            std::fill(count, count + slots, 0);
            for (std::uint32_t i = begin; i < end; ++i) ++count[slotOf(stretched[i])];
            std::uint32_t at = begin;
            for (std::size_t k = 0; k < slots; ++k) {
                const std::uint32_t c = count[k];
                count[k] = at;
                at += c;
            }
            for (std::uint32_t i = begin; i < end; ++i)
                out[count[slotOf(stretched[i])]++] = stretched[i];
        }
    });
}

}  // namespace model
