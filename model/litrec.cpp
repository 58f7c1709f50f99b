// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/litrec.h"

namespace model {

// Keeps the records doubly linked from anfang to ende, and the hits singly linked from sanfang,
// each hit pointing to a record. Every function here that changes a list raises listVersion, so a
// differing number tells of a change.
plitrec anfang = nullptr;
plitrec ende = nullptr;
psuchrec sanfang = nullptr;
pflagrec flag = nullptr;
Verlagarray memodir{};
std::uint64_t listVersion = 0;

// vorgaenger and element must be neighbours, as only their facing links are rewritten; null stands
// for the end on that side.
void lsteinfuegen(plitrec vorgaenger, plitrec element, plitrec neues_element) {
    ++listVersion;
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

// Without loeschen the record is only unlinked and still has to be freed elsewhere. Removing the
// sole record leaves anfang and ende null.
void removeelement(plitrec litrec, bool loeschen) {
    ++listVersion;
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

void releaseRecords() {
    ++listVersion;
    plitrec p = anfang;
    while (p != nullptr) {
        plitrec n = p->next;
        delete p;
        p = n;
    }
    anfang = nullptr;
    ende = nullptr;
}

void releaseHits() {
    ++listVersion;
    psuchrec s = sanfang;
    while (s != nullptr) {
        psuchrec n = s->next;
        delete s;
        s = n;
    }
    sanfang = nullptr;
}

void appendRecord(plitrec r) {
    ++listVersion;
    r->next = nullptr;
    r->prev = ende;
    if (ende == nullptr)
        anfang = r;
    else
        ende->next = r;
    ende = r;
}

void reset() {
    // Hits go first, so that no node is left pointing to a freed record.
    releaseHits();
    releaseRecords();
    delete flag;
    flag = nullptr;
    memodir.fill('\0');
}

}  // namespace model
