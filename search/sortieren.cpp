// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/sortieren.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "model/memory_order.h"
#include "model/parallel.h"
#include "search/fold.h"
#include "search/sorted_order.h"

namespace search {

using model::plitrec;
using model::Titelarray;

namespace {

// Folded comparison straight on the records, for the sort that must do without memory
// and for the insertion of one record: a text that is a prefix of another comes first.
bool foldedGreater(const Titelarray& a, const Titelarray& b) {
    const auto x = foldedKey(a);
    const auto y = foldedKey(b);
    return std::memcmp(x.data(), y.data(), x.size()) > 0;
}

}  // namespace

const Titelarray& sortKey(const model::tlitrec& r, model::Sortkriterium sortkriterium) {
    return sortkriterium == model::Sortkriterium::Name ? r.Name : r.Titel;
}

void lstsortieren(model::Catalogue& catalogue) {
    if (catalogue.anfang == nullptr) return;
    try {
        const std::vector<plitrec>& list = catalogue.recordsInOrder();
        std::vector<plitrec> order =
            sortedOrder(list, catalogue.flag.sortkriterium, model::workersFor(list.size()));
        model::MemoryOrder inMemory(order);
        catalogue.relinkInOrder(std::move(order), orderTag(catalogue.flag.sortkriterium),
                                std::move(inMemory));
    } catch (const std::bad_alloc&) {
        sortListInPlace(catalogue);
    }
}

namespace {

// A singly linked chain along next, built by appending at its tail.
struct Chain {
    plitrec head = nullptr;
    plitrec tail = nullptr;
    void append(plitrec e) {
        if (tail == nullptr)
            head = e;
        else
            tail->next = e;
        tail = e;
    }
};

// One pass of a bottom-up merge sort over the chain at p: runs of width records are
// merged pairwise, the left run's record first on ties. Answers the merged chain and
// the number of merged runs (1: the chain is sorted).
template <typename Key>
std::pair<Chain, std::size_t> mergePass(plitrec p, std::size_t width, const Key& key) {
    Chain merged;
    std::size_t runs = 0;
    while (p != nullptr) {
        ++runs;
        plitrec q = p;
        std::size_t plen = 0;
        while (plen < width && q != nullptr) {
            ++plen;
            q = q->next;
        }
        std::size_t qlen = width;
        while (plen > 0 || (qlen > 0 && q != nullptr)) {
            const bool left =
                plen > 0 && (qlen == 0 || q == nullptr || !foldedGreater(key(p), key(q)));
            plitrec& from = left ? p : q;
            merged.append(from);
            from = from->next;
            --(left ? plen : qlen);
        }
        p = q;
    }
    merged.tail->next = nullptr;
    return {merged, runs};
}

}  // namespace

void sortListInPlace(model::Catalogue& catalogue) {
    if (catalogue.anfang == nullptr) return;
    const model::Sortkriterium criterion = catalogue.flag.sortkriterium;
    auto key = [criterion](plitrec p) -> const Titelarray& { return sortKey(*p, criterion); };
    // The list from its tail, singly linked along next; then a bottom-up merge sort that
    // takes the left run's record on ties: stable, in place, without allocation.
    Chain chain;
    for (plitrec p = catalogue.ende; p != nullptr;) {
        const plitrec before = p->prev;
        chain.append(p);
        p = before;
    }
    chain.tail->next = nullptr;
    for (std::size_t width = 1;; width *= 2) {
        auto [merged, runs] = mergePass(chain.head, width, key);
        chain = merged;
        if (runs <= 1) break;
    }
    plitrec before = nullptr;
    catalogue.anfang = chain.head;
    for (plitrec p = chain.head; p != nullptr; p = p->next) {
        p->prev = before;
        before = p;
    }
    catalogue.ende = before;
    ++catalogue.listVersion;
    ++catalogue.recordsVersion;
}

std::uint16_t orderTag(model::Sortkriterium sortkriterium) {
    return sortkriterium == model::Sortkriterium::Name ? 2 : 1;
}

void elementeinsortieren(model::Catalogue& catalogue, plitrec litrec) {
    const model::Sortkriterium criterion = catalogue.flag.sortkriterium;
    const Titelarray& newKey = sortKey(*litrec, criterion);
    // The same key as the full sort, so that a new record stands where a sort would
    // put it: in front of the first record whose key is not smaller.
    const auto smaller = [&](plitrec p) { return foldedGreater(newKey, sortKey(*p, criterion)); };
    try {
        const std::vector<plitrec>& list = catalogue.recordsInOrder();
        std::size_t k = 0;
        if (catalogue.orderedBy() == orderTag(criterion)) {
            // A list in order by this key: the first record that is not smaller is
            // where the smaller ones end.
            k = static_cast<std::size_t>(std::partition_point(list.begin(), list.end(), smaller) -
                                         list.begin());
        } else {
            while (k < list.size() && smaller(list[k])) ++k;
        }
        catalogue.insertInOrder(k, litrec);
        return;
    } catch (const std::bad_alloc&) {
        // Without the vector: along the links.
    }
    plitrec vorgaenger = nullptr;
    plitrec p = catalogue.anfang;
    while (p != nullptr && smaller(p)) {
        vorgaenger = p;
        p = p->next;
    }
    catalogue.lsteinfuegen(vorgaenger, p, litrec);
}

}  // namespace search
