// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/filter.h"

#include <string.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <bit>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "model/parallel.h"
#include "search/fold.h"

namespace search {

using model::plitrec;
using model::psuchrec;

bool filterMatches(const model::tlitrec& r, std::string_view folded) {
    // The three fields folded into one text, a NUL between them: a folded query holds
    // no NUL, so it is found in one of them or not at all, and one look suffices.
    constexpr std::size_t room = 2 * (sizeof r.Titel + sizeof r.Name + sizeof r.Verlag) + 2;
    char buffer[room];
    std::size_t n = foldInto(std::string_view(r.Titel.data(), r.Titel.size()), buffer);
    buffer[n++] = '\0';
    n += foldInto(std::string_view(r.Name.data(), r.Name.size()), buffer + n);
    buffer[n++] = '\0';
    n += foldInto(std::string_view(r.Verlag.data(), r.Verlag.size()), buffer + n);
    return std::string_view(buffer, n).find(folded) != std::string_view::npos;
}

namespace {

// A field folded into out, ended by a NUL; out has room for twice the field and the
// NUL. Most fields are plain ASCII: sixteen bytes of them at a time fold by raising
// A to Z, and only a stretch with a byte above 0x7F goes byte by byte through the table.
// There both bytes of a folding are written and the second kept only where it counts,
// so that no byte costs a branch.
inline char* putFolded(const char* field, std::size_t size, char* out) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i beforeA = _mm_set1_epi8('A' - 1);
    const __m128i afterZ = _mm_set1_epi8('Z' + 1);
    const __m128i toLower = _mm_set1_epi8('a' - 'A');
    for (; i + 16 <= size; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field + i));
        const auto ends =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())));
        const unsigned length = ends == 0 ? 16 : static_cast<unsigned>(std::countr_zero(ends));
        const unsigned text = length == 16 ? 0xFFFFu : (1u << length) - 1;
        if ((static_cast<unsigned>(_mm_movemask_epi8(v)) & text) != 0) break;
        // Bytes below 0x80 compare as positive: A to Z are those above '@' and below '['.
        const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(v, beforeA), _mm_cmplt_epi8(v, afterZ));
        v = _mm_add_epi8(v, _mm_and_si128(upper, toLower));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
        out += length;
        if (length < 16) {
            *out++ = '\0';
            return out;
        }
    }
#endif
    for (; i < size; ++i) {
        const char c = field[i];
        if (c == '\0') break;
        const Folding f = folding(c);
        out[0] = f.first;
        out[1] = f.second;
        out += f.second == '\0' ? 1 : 2;
    }
    *out++ = '\0';
    return out;
}

// The most a record's three fields take folded, each with its NUL.
constexpr std::size_t mostIndexed =
    2 * (sizeof(model::tlitrec::Titel) + sizeof(model::tlitrec::Name) +
         sizeof(model::tlitrec::Verlag)) +
    3;

// Runs part(begin, end) on slices of n items, on several threads for many.
template <typename Part>
void slices(std::size_t n, const Part& part) {
    const unsigned threads = model::workersFor(n);
    model::inParallel(threads, [&](unsigned t) {
        part(model::sliceBegin(n, threads, t), model::sliceBegin(n, threads, t + 1));
    });
}

}  // namespace

void Filter::reset() {
    valid_ = false;
    seen_ = {};
    records_ = {};
    places_ = {};
    next_ = {};
    nextRecords_ = {};
    marks_ = {};
    found_ = {};
}

std::size_t Filter::sliceOf(std::size_t k) const {
    // The slices are those of sliceBegin: the first n % parts of them one record longer.
    const std::size_t parts = index_.slices.size();
    const std::size_t n = index_.records;
    const std::size_t q = n / parts;
    const std::size_t longer = n % parts;
    if (k < longer * (q + 1)) return k / (q + 1);
    return longer + (k - longer * (q + 1)) / q;
}

std::string_view Filter::textOf(std::size_t k) const {
    const std::size_t s = sliceOf(k);
    const Slice& slice = index_.slices[s];
    const std::size_t i =
        k - model::sliceBegin(index_.records, static_cast<unsigned>(index_.slices.size()),
                              static_cast<unsigned>(s));
    const std::size_t from = i == 0 ? 0 : slice.ends[i - 1];
    return {slice.text.get() + from, slice.ends[i] - from};
}

namespace {

// Gives the slice room for capacity bytes of text, keeping what it holds.
void resize(Filter::Slice& slice, std::size_t capacity) {
    // A slice's record ends are 32 bits: some thousand million bytes of folded text in
    // one slice are more than this index holds.
    if (capacity > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
    std::unique_ptr<char[]> text(new char[capacity]);
    std::copy(slice.text.get(), slice.text.get() + slice.size, text.get());
    slice.text = std::move(text);
    slice.capacity = capacity;
}

}  // namespace

void Filter::foldSlice(Slice& slice, std::size_t a, std::size_t b,
                       const std::vector<plitrec>& records, const model::MemoryOrder& inMemory) {
    const bool byMemory = !inMemory.empty();
    slice.ends.resize(b - a);
    slice.size = 0;
    for (std::size_t k = a; k < b; ++k) {
        if (slice.capacity - slice.size < mostIndexed) {
            // The records still to come take about what those so far took.
            const std::size_t done = k - a;
            const std::size_t guess =
                done == 0 ? (b - a) * 64 : slice.size / done * (b - a) + slice.size / 8;
            resize(slice, std::max(guess, slice.size + 64 * mostIndexed));
        }
        const model::tlitrec& r = byMemory ? *inMemory.record(k) : *records[k];
        if (byMemory) index_.placeOfRow[inMemory.position(k)] = static_cast<Place>(k);
        char* const from = slice.text.get() + slice.size;
        char* out = putFolded(r.Titel.data(), r.Titel.size(), from);
        out = putFolded(r.Name.data(), r.Name.size(), out);
        out = putFolded(r.Verlag.data(), r.Verlag.size(), out);
        slice.size += static_cast<std::size_t>(out - from);
        slice.ends[k - a] = static_cast<std::uint32_t>(slice.size);
    }
    // A catalogue that shrank a long way gives the room back.
    if (slice.capacity > 2 * slice.size + 64 * mostIndexed) resize(slice, slice.size);
}

void Filter::ensureIndex(model::Catalogue& catalogue) {
    const std::vector<plitrec>& records = catalogue.recordsInOrder();
    const std::size_t n = records.size();
    if (index_.built && index_.recordsVersion == catalogue.recordsVersion && index_.records == n)
        return;
    index_.built = false;
    const model::MemoryOrder& inMemory = catalogue.recordsInMemoryOrder();
    const unsigned threads = model::workersFor(n);
    // The room of the last index is kept for the next one: it takes about as much, and
    // memory that was had before costs no fault to write.
    index_.slices.resize(threads);
    index_.placeOfRow.clear();
    if (!inMemory.empty()) index_.placeOfRow.resize(n);
    std::atomic<bool> noMemory{false};
    model::inParallel(threads, [&](unsigned t) {
        try {
            foldSlice(index_.slices[t], model::sliceBegin(n, threads, t),
                      model::sliceBegin(n, threads, t + 1), records, inMemory);
        } catch (const std::bad_alloc&) {
            noMemory = true;
        }
    });
    if (noMemory) {
        index_.slices.clear();
        index_.placeOfRow = {};
        throw std::bad_alloc();
    }
    index_.records = n;
    index_.recordsVersion = catalogue.recordsVersion;
    index_.built = true;
}

bool Filter::contains(std::size_t k, std::string_view folded) const {
    const std::string_view text = textOf(k);
    return ::memmem(text.data(), text.size(), folded.data(), folded.size()) != nullptr;
}

std::size_t Filter::apply(model::Catalogue& catalogue, std::string_view text) {
    std::string folded = foldedText(text);
    if (folded.empty()) {
        catalogue.releaseHits();
        valid_ = false;
        return 0;
    }
    // Only a hit list this filter made, of the lists as they were then, can be built on.
    const bool ours = valid_ && catalogue.listVersion == listVersion_ &&
                      catalogue.sanfang == sanfang_ && catalogue.flag.sortabwaerts == forward_;
    valid_ = false;  // until the hit list is made again
    if (!ours) seen_.clear();
    if (!ours || folded != folded_) {
        ensureIndex(catalogue);
        const auto earlier = std::find_if(seen_.begin(), seen_.end(),
                                          [&](const Seen& e) { return e.folded == folded; });
        if (earlier != seen_.end()) {
            next_ = earlier->places;  // erased back to it
            nextRecords_.clear();
        } else if (ours && folded.find(folded_) != std::string::npos) {
            narrow(folded);  // what contains the longer text contains the shorter
        } else {
            scan(catalogue, folded);
        }
        show(catalogue);
        remember(folded);
    }
    valid_ = true;
    folded_ = std::move(folded);
    listVersion_ = catalogue.listVersion;
    sanfang_ = catalogue.sanfang;
    forward_ = catalogue.flag.sortabwaerts;
    return places_.size();
}

void Filter::remember(const std::string& folded) {
    for (const Seen& e : seen_)
        if (e.folded == folded) return;
    // They stay within twice the records' number of places, the oldest going first.
    const std::size_t room = 2 * (index_.records + 1);
    std::size_t used = places_.size();
    for (const Seen& e : seen_) used += e.places.size();
    while (!seen_.empty() && used > room) {
        used -= seen_.front().places.size();
        seen_.erase(seen_.begin());
    }
    if (places_.size() > room) return;
    try {
        seen_.push_back(Seen{folded, places_});
    } catch (const std::bad_alloc&) {
        // The hit list is made; erasing back to this text then looks through the
        // records again.
    }
}

std::size_t Filter::show(model::Catalogue& catalogue) {
    const std::size_t n = next_.size();
    // The records of the places, unless the looking found them with their rows.
    if (nextRecords_.size() != n) {
        const std::vector<plitrec>& records = catalogue.recordsInOrder();
        const model::MemoryOrder* inMemory =
            index_.inMemory() ? &catalogue.recordsInMemoryOrder() : nullptr;
        nextRecords_.resize(n);
        slices(n, [&](std::size_t a, std::size_t b) {
            for (std::size_t i = a; i < b; ++i)
                nextRecords_[i] =
                    inMemory != nullptr ? inMemory->record(next_[i]) : records[next_[i]];
        });
    }
    // Whatever can fail is had first: when it fails, the hit list stays as it was.
    catalogue.reserveHits(n);
    // The previous hits go all at once; their room takes the new ones, which are made
    // without failing now.
    catalogue.releaseHits();
    psuchrec last = nullptr;
    for (const plitrec r : nextRecords_) {
        const psuchrec node = catalogue.newHit(r);
        (last == nullptr ? catalogue.sanfang : last->next) = node;
        last = node;
    }
    records_.swap(nextRecords_);
    nextRecords_.clear();
    places_.swap(next_);
    return n;
}

void Filter::narrow(const std::string& folded) {
    const std::size_t n = places_.size();
    nextRecords_.clear();
    marks_.assign(n, 0);
    slices(n, [&](std::size_t a, std::size_t b) {
        for (std::size_t i = a; i < b; ++i) marks_[i] = contains(places_[i], folded) ? 1 : 0;
    });
    // The hits that stay keep their order.
    next_.clear();
    for (std::size_t i = 0; i < n; ++i)
        if (marks_[i] != 0) next_.push_back(places_[i]);
}

void Filter::scan(model::Catalogue& catalogue, const std::string& folded) {
    const bool forward = catalogue.flag.sortabwaerts;
    // Each slice of the index is looked through for the next place where the text
    // occurs; the record there is noted, and the looking goes on after it.
    const auto threads = static_cast<unsigned>(index_.slices.size());
    const std::size_t n = index_.records;
    found_.resize(threads);
    std::atomic<bool> noMemory{false};
    model::inParallel(threads, [&](unsigned t) {
        std::vector<Place>& found = found_[t];
        found.clear();
        const Slice& slice = index_.slices[t];
        const char* base = slice.text.get();
        const std::uint32_t* ends = slice.ends.data();
        const std::size_t first = model::sliceBegin(n, threads, t);
        std::size_t i = 0;
        std::size_t from = 0;
        const std::size_t end = slice.size;
        try {
            while (from < end) {
                const void* at = ::memmem(base + from, end - from, folded.data(), folded.size());
                if (at == nullptr) break;
                const auto pos = static_cast<std::size_t>(static_cast<const char*>(at) - base);
                // The record it lies in is this one or one of the next: a text found in
                // most records is found one record after the other.
                while (ends[i] <= pos) ++i;
                found.push_back(static_cast<Place>(first + i));
                from = ends[i++];
            }
        } catch (const std::bad_alloc&) {
            noMemory = true;
        }
    });
    if (noMemory) throw std::bad_alloc();
    if (index_.inMemory()) {
        inRowOrder(catalogue.recordsInMemoryOrder(), catalogue.recordsInOrder(), forward);
        return;
    }
    nextRecords_.clear();  // found by show from the places, which are the rows
    // In the order of the rows, from the first record or from the last one: each slice's
    // places go to where the slices before it in that order end.
    std::vector<std::size_t> at(threads + 1, 0);
    for (unsigned t = 0; t < threads; ++t)
        at[t + 1] = at[t] + found_[forward ? t : threads - 1 - t].size();
    next_.resize(at[threads]);
    model::inParallel(threads, [&](unsigned t) {
        const std::vector<Place>& f = found_[forward ? t : threads - 1 - t];
        if (forward)
            std::copy(f.begin(), f.end(), next_.begin() + static_cast<std::ptrdiff_t>(at[t]));
        else
            std::copy(f.rbegin(), f.rend(), next_.begin() + static_cast<std::ptrdiff_t>(at[t]));
    });
}

void Filter::inRowOrder(const model::MemoryOrder& inMemory, const std::vector<plitrec>& records,
                        bool forward) {
    // The rows of the records found are marked in a bitmap (a bit a row: 128 KB for a
    // million), which is then read in the order of the rows.
    const std::size_t n = index_.records;
    const std::size_t words = (n + 63) / 64;
    const auto threads = static_cast<unsigned>(index_.slices.size());
    rowBits_.assign(words, 0);
    const std::vector<Place>& placeOfRow = index_.placeOfRow;
    model::inParallel(threads, [&](unsigned t) {
        for (const Place p : found_[t]) {
            const std::size_t row = inMemory.position(p);
            std::atomic_ref<std::uint64_t>(rowBits_[row / 64])
                .fetch_or(std::uint64_t{1} << (row % 64), std::memory_order_relaxed);
        }
    });
    // Each part of the bitmap counts its rows, then puts their places where the parts
    // before it end (from the end of next_ when the list is shown the other way round).
    std::vector<std::size_t> at(threads + 1, 0);
    model::inParallel(threads, [&](unsigned t) {
        std::size_t count = 0;
        for (std::size_t w = model::sliceBegin(words, threads, t);
             w < model::sliceBegin(words, threads, t + 1); ++w)
            count += static_cast<std::size_t>(std::popcount(rowBits_[w]));
        at[t + 1] = count;
    });
    for (unsigned t = 0; t < threads; ++t) at[t + 1] += at[t];
    const std::size_t total = at[threads];
    next_.resize(total);
    nextRecords_.resize(total);
    model::inParallel(threads, [&](unsigned t) {
        std::size_t k = at[t];
        for (std::size_t w = model::sliceBegin(words, threads, t);
             w < model::sliceBegin(words, threads, t + 1); ++w) {
            for (std::uint64_t bits = rowBits_[w]; bits != 0; bits &= bits - 1) {
                const std::size_t row = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
                const std::size_t i = forward ? k : total - 1 - k;
                next_[i] = placeOfRow[row];
                nextRecords_[i] = records[row];
                ++k;
            }
        }
    });
}

void Filter::takeHits(std::vector<plitrec>& rows) {
    records_.swap(rows);
}

}  // namespace search
