// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/filter.h"

#include <string.h>

#include <algorithm>
#include <atomic>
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

// The bytes a folded text of the byte takes: one, or two (ß gives "ss").
inline std::size_t foldedWidth(char c) {
    return folding(c).second == '\0' ? 1 : 2;
}

std::size_t foldedLength(std::string_view field) {
    std::size_t n = 0;
    for (char c : field) {
        if (c == '\0') break;
        n += foldedWidth(c);
    }
    return n;
}

// A record's three fields as the index holds them: each folded and ended by a NUL.
std::size_t indexedLength(const model::tlitrec& r) {
    return foldedLength(std::string_view(r.Titel.data(), r.Titel.size())) +
           foldedLength(std::string_view(r.Name.data(), r.Name.size())) +
           foldedLength(std::string_view(r.Verlag.data(), r.Verlag.size())) + 3;
}

void putIndexed(const model::tlitrec& r, char* out) {
    std::size_t n = foldInto(std::string_view(r.Titel.data(), r.Titel.size()), out);
    out[n++] = '\0';
    n += foldInto(std::string_view(r.Name.data(), r.Name.size()), out + n);
    out[n++] = '\0';
    n += foldInto(std::string_view(r.Verlag.data(), r.Verlag.size()), out + n);
    out[n] = '\0';
}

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
    marks_ = {};
    found_ = {};
}

void Filter::ensureIndex(model::Catalogue& catalogue) {
    const std::vector<plitrec>& records = catalogue.recordsInOrder();
    const std::size_t n = records.size();
    if (index_.built && index_.recordsVersion == catalogue.recordsVersion &&
        index_.begins.size() == n + 1)
        return;
    index_.built = false;
    // The lengths first, then each slice folds its records into their places.
    index_.begins.assign(n + 1, 0);
    slices(n, [&](std::size_t a, std::size_t b) {
        for (std::size_t k = a; k < b; ++k) index_.begins[k + 1] = indexedLength(*records[k]);
    });
    for (std::size_t k = 0; k < n; ++k) index_.begins[k + 1] += index_.begins[k];
    index_.text.assign(index_.begins[n], '\0');
    index_.text.shrink_to_fit();
    slices(n, [&](std::size_t a, std::size_t b) {
        for (std::size_t k = a; k < b; ++k)
            putIndexed(*records[k], index_.text.data() + index_.begins[k]);
    });
    index_.recordsVersion = catalogue.recordsVersion;
    index_.built = true;
}

bool Filter::contains(std::size_t k, std::string_view folded) const {
    const char* from = index_.text.data() + index_.begins[k];
    const std::size_t length = index_.begins[k + 1] - index_.begins[k];
    return ::memmem(from, length, folded.data(), folded.size()) != nullptr;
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
        if (earlier != seen_.end())
            next_ = earlier->places;  // erased back to it
        else if (ours && folded.find(folded_) != std::string::npos)
            narrow(folded);  // what contains the longer text contains the shorter
        else
            scan(folded, catalogue.flag.sortabwaerts);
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
    const std::size_t room = 2 * index_.begins.size();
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
    const std::vector<plitrec>& records = catalogue.recordsInOrder();
    const std::size_t n = next_.size();
    // Whatever can fail is had first: when it fails, the hit list stays as it was.
    catalogue.reserveHits(n);
    records_.resize(n);
    // The previous hits go all at once; their room takes the new ones, which are made
    // without failing now.
    catalogue.releaseHits();
    psuchrec last = nullptr;
    for (std::size_t i = 0; i < n; ++i) {
        const plitrec r = records[next_[i]];
        records_[i] = r;
        const psuchrec node = catalogue.newHit(r);
        (last == nullptr ? catalogue.sanfang : last->next) = node;
        last = node;
    }
    places_.swap(next_);
    return n;
}

void Filter::narrow(const std::string& folded) {
    const std::size_t n = places_.size();
    marks_.assign(n, 0);
    slices(n, [&](std::size_t a, std::size_t b) {
        for (std::size_t i = a; i < b; ++i) marks_[i] = contains(places_[i], folded) ? 1 : 0;
    });
    // The hits that stay keep their order.
    next_.clear();
    for (std::size_t i = 0; i < n; ++i)
        if (marks_[i] != 0) next_.push_back(places_[i]);
}

void Filter::scan(const std::string& folded, bool forward) {
    const std::size_t n = index_.begins.size() - 1;
    // Each slice looks through its part of the folded text for the next place where
    // the text occurs, notes the record there, and goes on after it.
    const unsigned threads = model::workersFor(n);
    found_.resize(threads);
    std::atomic<bool> noMemory{false};
    model::inParallel(threads, [&](unsigned t) {
        std::vector<Place>& found = found_[t];
        found.clear();
        const char* base = index_.text.data();
        const std::size_t* begins = index_.begins.data();
        std::size_t k = model::sliceBegin(n, threads, t);
        std::size_t from = begins[k];
        const std::size_t end = begins[model::sliceBegin(n, threads, t + 1)];
        try {
            while (from < end) {
                const void* at = ::memmem(base + from, end - from, folded.data(), folded.size());
                if (at == nullptr) break;
                const auto pos = static_cast<std::size_t>(static_cast<const char*>(at) - base);
                // The record it lies in is this one or one of the next: a text found in
                // most records is found one record after the other.
                while (begins[k + 1] <= pos) ++k;
                found.push_back(static_cast<Place>(k));
                from = begins[++k];
            }
        } catch (const std::bad_alloc&) {
            noMemory = true;
        }
    });
    if (noMemory) throw std::bad_alloc();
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

void Filter::takeHits(std::vector<plitrec>& rows) {
    records_.swap(rows);
}

}  // namespace search
