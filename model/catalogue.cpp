// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/catalogue.h"

#include <utility>

#include "model/parallel.h"

namespace model {

Catalogue::~Catalogue() {
    releaseHits();
    releaseRecords();
}

void Catalogue::lsteinfuegen(plitrec vorgaenger, plitrec element, plitrec neues_element) {
    ++listVersion;
    ++recordsVersion;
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

void Catalogue::removeelement(plitrec litrec, bool loeschen) {
    ++listVersion;
    ++recordsVersion;
    if (litrec == anfang) {
        anfang = litrec->next;
        if (anfang != nullptr) anfang->prev = nullptr;
    } else {
        litrec->prev->next = litrec->next;
    }
    if (litrec == ende) {
        ende = litrec->prev;
        if (ende != nullptr) ende->next = nullptr;
    } else {
        litrec->next->prev = litrec->prev;
    }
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
}

void Catalogue::releaseHits() {
    ++listVersion;
    psuchrec s = sanfang;
    while (s != nullptr) {
        psuchrec n = s->next;
        delete s;
        s = n;
    }
    sanfang = nullptr;
}

void Catalogue::appendRecord(plitrec r) {
    ++listVersion;
    ++recordsVersion;
    r->next = nullptr;
    r->prev = ende;
    if (ende == nullptr)
        anfang = r;
    else
        ende->next = r;
    ende = r;
}

void Catalogue::reset() {
    releaseHits();
    releaseRecords();
    flag = flagrec{};
    memodir.fill('\0');
}

const std::vector<plitrec>& Catalogue::recordsInOrder() {
    // Also a list whose ends were set by hand, without an operation that counts, must
    // not be mistaken for the one the vector holds.
    const bool current = inOrderBuilt_ && inOrderVersion_ == recordsVersion &&
                         (inOrder_.empty() ? anfang == nullptr
                                           : inOrder_.front() == anfang && inOrder_.back() == ende);
    if (current) return inOrder_;
    inOrder_.clear();
    inOrderBuilt_ = false;
    for (plitrec p = anfang; p != nullptr; p = p->next) inOrder_.push_back(p);
    // A list that shrank a long way gives its memory back.
    if (inOrder_.capacity() > 2 * inOrder_.size() + 1024) inOrder_.shrink_to_fit();
    inOrderVersion_ = recordsVersion;
    inOrderBuilt_ = true;
    return inOrder_;
}

void Catalogue::relinkInOrder(std::vector<plitrec> order) {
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
}

}  // namespace model
