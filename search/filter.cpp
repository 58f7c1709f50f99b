// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/filter.h"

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

// Marks which of n items match, on several threads for many: marks[k] for item(k).
template <typename Item>
void markMatches(std::vector<unsigned char>& marks, std::size_t n, const Item& item,
                 std::string_view folded) {
    marks.assign(n, 0);
    const unsigned threads = model::workersFor(n);
    model::inParallel(threads, [&](unsigned t) {
        const std::size_t end = model::sliceBegin(n, threads, t + 1);
        for (std::size_t k = model::sliceBegin(n, threads, t); k < end; ++k)
            marks[k] = filterMatches(*item(k), folded) ? 1 : 0;
    });
}

}  // namespace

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
    std::size_t hits = 0;
    if (ours && folded == folded_)
        hits = count_;
    else if (ours && folded.find(folded_) != std::string::npos)
        hits = narrow(catalogue, folded);  // what contains the longer text contains the shorter
    else
        hits = rebuild(catalogue, folded);
    valid_ = true;
    folded_ = std::move(folded);
    listVersion_ = catalogue.listVersion;
    sanfang_ = catalogue.sanfang;
    forward_ = catalogue.flag.sortabwaerts;
    count_ = hits;
    return hits;
}

std::size_t Filter::narrow(model::Catalogue& catalogue, const std::string& folded) {
    std::vector<psuchrec> nodes;
    nodes.reserve(count_);
    for (psuchrec h = catalogue.sanfang; h != nullptr; h = h->next) nodes.push_back(h);
    markMatches(
        marks_, nodes.size(), [&](std::size_t k) { return nodes[k]->pElement; }, folded);
    // The hits that stay keep their nodes and their order; the others go.
    psuchrec head = nullptr;
    psuchrec last = nullptr;
    std::size_t kept = 0;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const psuchrec h = nodes[k];
        if (marks_[k] == 0) {
            delete h;
            continue;
        }
        (last == nullptr ? head : last->next) = h;
        last = h;
        ++kept;
    }
    if (last != nullptr) last->next = nullptr;
    catalogue.sanfang = head;
    ++catalogue.listVersion;
    return kept;
}

std::size_t Filter::rebuild(model::Catalogue& catalogue, const std::string& folded) {
    const std::vector<plitrec>& records = catalogue.recordsInOrder();
    const std::size_t n = records.size();
    const bool forward = catalogue.flag.sortabwaerts;
    const auto row = [&](std::size_t k) { return records[forward ? k : n - 1 - k]; };
    markMatches(marks_, n, row, folded);
    // The hits follow the rows. A previous hit that is still one keeps its node: the
    // previous hits run in the same order (as the search and this filter make them),
    // so they are met one after the other; any not met are released at the end.
    psuchrec old = catalogue.sanfang;
    psuchrec head = nullptr;
    psuchrec last = nullptr;
    std::size_t hits = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const plitrec r = row(k);
        const bool wasHit = old != nullptr && old->pElement == r;
        psuchrec node = nullptr;
        if (wasHit) {
            node = old;
            old = old->next;
            if (marks_[k] == 0) {
                delete node;
                continue;
            }
        } else if (marks_[k] != 0) {
            node = new (std::nothrow) model::tsuchrec{nullptr, r};
            if (node == nullptr) {
                // Every node stays owned by the hit list: those made so far, then the
                // previous ones not yet met.
                if (last != nullptr) last->next = old;
                catalogue.sanfang = head != nullptr ? head : old;
                ++catalogue.listVersion;
                valid_ = false;
                throw std::bad_alloc();
            }
        } else {
            continue;
        }
        (last == nullptr ? head : last->next) = node;
        last = node;
        ++hits;
    }
    if (last != nullptr) last->next = nullptr;
    while (old != nullptr) {
        const psuchrec following = old->next;
        delete old;
        old = following;
    }
    catalogue.sanfang = head;
    ++catalogue.listVersion;
    return hits;
}

}  // namespace search
