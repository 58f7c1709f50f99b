// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/filter.h"

#include <string.h>

#include <algorithm>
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
    nodes_ = {};
    records_ = {};
    places_ = {};
    marks_ = {};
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
            restore(catalogue, earlier->places);  // erased back to a text typed before
        else if (ours && folded.find(folded_) != std::string::npos)
            narrow(catalogue, folded);  // what contains the longer text contains the shorter
        else
            rebuild(catalogue, folded);
        remember(folded);
    }
    valid_ = true;
    folded_ = std::move(folded);
    listVersion_ = catalogue.listVersion;
    sanfang_ = catalogue.sanfang;
    forward_ = catalogue.flag.sortabwaerts;
    return nodes_.size();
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
    if (places_.size() <= room) seen_.push_back(Seen{folded, places_});
}

std::size_t Filter::restore(model::Catalogue& catalogue, const std::vector<std::size_t>& wanted) {
    const std::vector<plitrec>& records = catalogue.recordsInOrder();
    // Both the hits shown and those wanted run in the order of the rows.
    const bool forward = catalogue.flag.sortabwaerts;
    const auto before = [forward](std::size_t a, std::size_t b) { return forward ? a < b : a > b; };
    std::vector<psuchrec> nodes;
    std::vector<plitrec> hitRecords;
    nodes.reserve(wanted.size());  // may fail while nothing has changed yet
    hitRecords.reserve(wanted.size());
    std::vector<std::size_t> places = wanted;
    psuchrec last = nullptr;
    catalogue.sanfang = nullptr;
    std::size_t j = 0;  // the next of the hits shown
    for (const std::size_t k : wanted) {
        for (; j < nodes_.size() && before(places_[j], k); ++j) delete nodes_[j];
        psuchrec node = nullptr;
        if (j < nodes_.size() && places_[j] == k) {
            node = nodes_[j++];
        } else {
            node = new (std::nothrow) model::tsuchrec{nullptr, records[k]};
            if (node == nullptr) {
                // The hit list keeps every node: those linked so far, then the rest of
                // the hits shown, still linked one to the next.
                (last == nullptr ? catalogue.sanfang : last->next) =
                    j < nodes_.size() ? nodes_[j] : nullptr;
                ++catalogue.listVersion;
                throw std::bad_alloc();
            }
        }
        (last == nullptr ? catalogue.sanfang : last->next) = node;
        last = node;
        nodes.push_back(node);
        hitRecords.push_back(node->pElement);
    }
    for (; j < nodes_.size(); ++j) delete nodes_[j];
    if (last != nullptr) last->next = nullptr;
    nodes_ = std::move(nodes);
    records_ = std::move(hitRecords);
    places_ = std::move(places);
    ++catalogue.listVersion;
    return nodes_.size();
}

std::size_t Filter::narrow(model::Catalogue& catalogue, const std::string& folded) {
    const std::size_t n = nodes_.size();
    marks_.assign(n, 0);
    slices(n, [&](std::size_t a, std::size_t b) {
        for (std::size_t i = a; i < b; ++i) marks_[i] = contains(places_[i], folded) ? 1 : 0;
    });
    // The hits that stay keep their nodes and their order; the others go.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (marks_[i] == 0) {
            delete nodes_[i];
            continue;
        }
        nodes_[kept] = nodes_[i];
        records_[kept] = records_[i];
        places_[kept] = places_[i];
        if (kept > 0) nodes_[kept - 1]->next = nodes_[kept];
        ++kept;
    }
    nodes_.resize(kept);
    records_.resize(kept);
    places_.resize(kept);
    if (kept > 0) nodes_.back()->next = nullptr;
    catalogue.sanfang = kept > 0 ? nodes_.front() : nullptr;
    ++catalogue.listVersion;
    return kept;
}

void Filter::markIndex(const std::string& folded) {
    const std::size_t n = index_.begins.size() - 1;
    // Each slice looks through its part of the folded text for the next place where
    // the text occurs, marks the record there, and goes on after it.
    marks_.assign(n, 0);
    slices(n, [&](std::size_t a, std::size_t b) {
        const char* base = index_.text.data();
        const std::size_t* begins = index_.begins.data();
        std::size_t k = a;
        std::size_t from = begins[a];
        const std::size_t end = begins[b];
        while (from < end) {
            const void* at = ::memmem(base + from, end - from, folded.data(), folded.size());
            if (at == nullptr) break;
            const std::size_t pos = static_cast<std::size_t>(static_cast<const char*>(at) - base);
            k = static_cast<std::size_t>(std::upper_bound(begins + k + 1, begins + b + 1, pos) -
                                         begins) -
                1;
            marks_[k] = 1;
            from = begins[++k];
        }
    });
}

std::size_t Filter::rebuild(model::Catalogue& catalogue, const std::string& folded) {
    const std::vector<plitrec>& records = catalogue.recordsInOrder();
    const std::size_t n = records.size();
    markIndex(folded);
    // The hits follow the rows. A previous hit that is still one keeps its node: the
    // previous hits run in the same order (as the search and this filter make them),
    // so they are met one after the other; any not met are released at the end.
    const bool forward = catalogue.flag.sortabwaerts;
    psuchrec old = catalogue.sanfang;
    std::vector<psuchrec> nodes;
    std::vector<plitrec> hitRecords;
    std::vector<std::size_t> places;
    psuchrec last = nullptr;
    const auto keep = [&](psuchrec node, std::size_t k) {
        // Room for the node was made before it was linked: a failure here leaks nothing.
        nodes.push_back(node);
        hitRecords.push_back(node->pElement);
        places.push_back(k);
        (last == nullptr ? catalogue.sanfang : last->next) = node;
        last = node;
    };
    std::size_t hits = 0;
    for (unsigned char m : marks_) hits += m;
    nodes.reserve(hits);  // may fail while nothing has changed yet
    hitRecords.reserve(hits);
    places.reserve(hits);
    catalogue.sanfang = nullptr;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t k = forward ? i : n - 1 - i;
        const plitrec r = records[k];
        if (old != nullptr && old->pElement == r) {
            const psuchrec node = old;
            old = old->next;
            if (marks_[k] != 0)
                keep(node, k);
            else
                delete node;
        } else if (marks_[k] != 0) {
            const psuchrec node = new (std::nothrow) model::tsuchrec{nullptr, r};
            if (node == nullptr) {
                // Every node stays owned by the hit list: those kept so far, then the
                // previous ones not yet met.
                (last == nullptr ? catalogue.sanfang : last->next) = old;
                ++catalogue.listVersion;
                throw std::bad_alloc();
            }
            keep(node, k);
        }
    }
    if (last != nullptr) last->next = nullptr;
    while (old != nullptr) {
        const psuchrec following = old->next;
        delete old;
        old = following;
    }
    nodes_ = std::move(nodes);
    records_ = std::move(hitRecords);
    places_ = std::move(places);
    ++catalogue.listVersion;
    return nodes_.size();
}

}  // namespace search
