// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/catalogue.h"

#include <algorithm>
#include <new>
#include <utility>

#include "model/parallel.h"

namespace model {

// Keeps a doubly linked record list together with two caches of its pointers, one in list order
// and one in memory order, and a separate hit list. An edit of a single record checks whether the
// list-order vector is current, relinks, patches the vector and reports through changed(). The
// links are the authority: a vector that could not be patched is dropped, and recordsInOrder()
// builds it again.
Catalogue::~Catalogue() {
    releaseHits();
    releaseRecords();
}

// With both neighbours null the new record becomes head and tail at once. Versions and vector are
// left to the caller.
void Catalogue::link(plitrec vorgaenger, plitrec element, plitrec neues_element) {
    if (element == nullptr)
        ende = neues_element;
    else
        element->prev = neues_element;
    if (vorgaenger == nullptr)
        anfang = neues_element;
    else
        vorgaenger->next = neues_element;
    neues_element->next = element;
    neues_element->prev = vorgaenger;
}

void Catalogue::lsteinfuegen(plitrec vorgaenger, plitrec element, plitrec neues_element) {
    // Asked before link(), because a new head or tail would make the vector's ends disagree with
    // the list.
    bool kept = inOrderCurrent();
    link(vorgaenger, element, neues_element);
    if (kept) {
        const auto at = element == nullptr ? inOrder_.end()
                                           : std::find(inOrder_.begin(), inOrder_.end(), element);
        kept = at != inOrder_.end() || element == nullptr;
        try {
            if (kept) inOrder_.insert(at, neues_element);
        } catch (const std::bad_alloc&) {
            kept = false;  // built anew from the links when it is next asked for
        }
    }
    orderedBy_ = 0;
    changed(kept);
}

void Catalogue::insertInOrder(std::size_t k, plitrec r) {
    // A stale vector counts as having no key, since recordsInOrder() is then about to rebuild it.
    const std::uint16_t order = inOrderCurrent() ? orderedBy_ : 0;
    const std::vector<plitrec>& v = recordsInOrder();
    k = std::min(k, v.size());
    // With records A, B, C, k = 1 links r between A and B; k = 3 or more links it after C as the
    // tail.
    link(k > 0 ? v[k - 1] : nullptr, k < v.size() ? v[k] : nullptr, r);
    bool kept = true;
    try {
        inOrder_.insert(inOrder_.begin() + static_cast<std::ptrdiff_t>(k), r);
    } catch (const std::bad_alloc&) {
        kept = false;
    }
    changed(kept);
    if (kept) orderedBy_ = order;
}

// litrec must be in the list: a record that is neither head nor tail has both neighbours
// dereferenced.
void Catalogue::removeelement(plitrec litrec, bool loeschen) {
    bool kept = inOrderCurrent();
    if (litrec == anfang) {
        anfang = litrec->next;
        if (anfang != nullptr) anfang->prev = nullptr;
    } else {
        litrec->prev->next = litrec->next;
    }
    // A sole record matches both anfang and ende, so both end up null.
    if (litrec == ende) {
        ende = litrec->prev;
        if (ende != nullptr) ende->next = nullptr;
    } else {
        litrec->next->prev = litrec->prev;
    }
    if (kept) {
        const auto at = std::find(inOrder_.begin(), inOrder_.end(), litrec);
        kept = at != inOrder_.end();
        if (kept) inOrder_.erase(at);
    }
    // What is left is still in order.
    changed(kept);
    if (loeschen) delete litrec;
}

void Catalogue::releaseRecords() {
    ++listVersion;
    ++recordsVersion;
    plitrec p = anfang;
    while (p != nullptr) {
        plitrec n = p->next;
        delete p;
        p = n;
    }
    anfang = nullptr;
    ende = nullptr;
    inOrder_.clear();
    inOrder_.shrink_to_fit();
    inOrderBuilt_ = false;
    orderedBy_ = 0;
    inMemory_ = MemoryOrder();
    inMemoryBuilt_ = false;
}

void Catalogue::releaseHits() {
    ++listVersion;
    hitNodes_.clear();
    sanfang = nullptr;
}

void Catalogue::appendRecord(plitrec r) {
    bool kept = inOrderCurrent();
    r->next = nullptr;
    r->prev = ende;
    if (ende == nullptr)
        anfang = r;
    else
        ende->next = r;
    ende = r;
    try {
        if (kept) inOrder_.push_back(r);
    } catch (const std::bad_alloc&) {
        kept = false;
    }
    orderedBy_ = 0;
    changed(kept);
}

// changeCount and the version counters are not set back, so an index built before the reset is
// still seen as out of date.
void Catalogue::reset() {
    releaseHits();
    hitNodes_.release();
    releaseRecords();
    flag = flagrec{};
    memodir.fill('\0');
    file.clear();
}

bool Catalogue::inOrderCurrent() const {
    // Also a list whose ends were set by hand, without an operation that counts, must
    // not be mistaken for the one the vector holds.
    return inOrderBuilt_ && inOrderVersion_ == recordsVersion &&
           (inOrder_.empty() ? anfang == nullptr
                             : inOrder_.front() == anfang && inOrder_.back() == ende);
}

// A kept vector takes over the new version number; the memory order does not, so it goes stale
// with the change.
void Catalogue::changed(bool kept) {
    ++listVersion;
    ++recordsVersion;
    if (kept) {
        inOrderVersion_ = recordsVersion;
    } else {
        inOrderBuilt_ = false;
        orderedBy_ = 0;
    }
}

const std::vector<plitrec>& Catalogue::recordsInOrder() {
    if (inOrderCurrent()) return inOrder_;
    // Built from links the vector did not see change: no order can be vouched for.
    orderedBy_ = 0;
    inOrder_.clear();
    // Cleared before the loop, so that a push_back that throws leaves the partial vector marked as
    // not built.
    inOrderBuilt_ = false;
    // Ends set by hand do not raise recordsVersion, so the version test alone would accept the old
    // memory order.
    inMemoryBuilt_ = false;
    for (plitrec p = anfang; p != nullptr; p = p->next) inOrder_.push_back(p);
    // A list that shrank a long way gives its memory back.
    if (inOrder_.capacity() > 2 * inOrder_.size() + 1024) inOrder_.shrink_to_fit();
    inOrderVersion_ = recordsVersion;
    inOrderBuilt_ = true;
    return inOrder_;
}

const MemoryOrder& Catalogue::recordsInMemoryOrder() {
    const std::vector<plitrec>& records = recordsInOrder();
    if (inMemoryBuilt_ && inMemoryVersion_ == recordsVersion) return inMemory_;
    inMemory_ = MemoryOrder();  // its memory back before the new one is made
    inMemory_ = MemoryOrder(records);
    // Stamped only once the new order is complete; if making it throws, the next call tries again.
    inMemoryVersion_ = recordsVersion;
    inMemoryBuilt_ = true;
    return inMemory_;
}

bool Catalogue::contains(plitrec r) {
    try {
        const std::vector<plitrec>& v = recordsInOrder();
        return std::find(v.begin(), v.end(), r) != v.end();
    } catch (const std::bad_alloc&) {
        // Without memory for the vector the links give the answer; r is only compared, not
        // dereferenced.
        for (plitrec p = anfang; p != nullptr; p = p->next)
            if (p == r) return true;
        return false;
    }
}

// order must hold each record exactly once: one left out would no longer be reached by
// releaseRecords().
void Catalogue::relinkInOrder(std::vector<plitrec> order, std::uint16_t orderedBy) {
    const std::size_t n = order.size();
    // Each record's links depend on its neighbours in the order alone.
    const unsigned threads = workersFor(n);
    inParallel(threads, [&](unsigned k) {
        const std::size_t end = sliceBegin(n, threads, k + 1);
        for (std::size_t i = sliceBegin(n, threads, k); i < end; ++i) {
            order[i]->prev = i == 0 ? nullptr : order[i - 1];
            order[i]->next = i + 1 == n ? nullptr : order[i + 1];
        }
    });
    anfang = n == 0 ? nullptr : order.front();
    ende = n == 0 ? nullptr : order.back();
    ++listVersion;
    ++recordsVersion;
    inOrder_ = std::move(order);
    inOrderVersion_ = recordsVersion;
    inOrderBuilt_ = true;
    orderedBy_ = orderedBy;
}

void Catalogue::relinkInOrder(std::vector<plitrec> order, std::uint16_t orderedBy,
                              MemoryOrder inMemory) {
    // Relinking comes first because it raises recordsVersion, which the memory order's stamp must
    // match.
    relinkInOrder(std::move(order), orderedBy);
    inMemory_ = std::move(inMemory);
    inMemoryVersion_ = recordsVersion;
    inMemoryBuilt_ = true;
}

}  // namespace model
