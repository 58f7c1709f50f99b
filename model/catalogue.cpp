// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/catalogue.h"

namespace model {

Catalogue::~Catalogue() {
    releaseHits();
    releaseRecords();
}

void Catalogue::lsteinfuegen(plitrec vorgaenger, plitrec element, plitrec neues_element) {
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

void Catalogue::removeelement(plitrec litrec, bool loeschen) {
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

void Catalogue::releaseRecords() {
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

}  // namespace model
