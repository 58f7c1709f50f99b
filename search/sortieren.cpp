#include "search/sortieren.h"

#include <cstddef>

namespace search {

using model::plitrec;
using model::Titelarray;

namespace {

// Comparison of two NUL-terminated texts by unsigned character code; a text that is a
// prefix of another comes first. Reading stops at the array's end as well, so a field
// without a NUL (a hostile file) compares by its whole width.
bool groesser(const Titelarray& a, const Titelarray& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y) return x > y;
        if (x == 0) return false;
    }
    return false;
}

// A copy of the key with A to Z replaced by a to z; every other character, the
// umlauts among them, stays as it is.
Titelarray gefaltet(const Titelarray& key) {
    Titelarray k = key;
    for (char& c : k)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return k;
}

}  // namespace

const Titelarray& sortschluessel(const model::tlitrec& r, std::uint16_t sortkriterium) {
    return sortkriterium == 2 ? r.Name : r.Titel;
}

void lstsortieren() {
    if (model::anfang == nullptr) return;
    const std::uint16_t kriterium = model::flag->sortkriterium;
    // The sorted chain grows in place from anfang; the records not yet moved stay
    // reachable through their old next links.
    plitrec bewegt = model::anfang;
    model::anfang = nullptr;
    model::ende = nullptr;
    while (bewegt != nullptr) {
        const Titelarray schluessel = gefaltet(sortschluessel(*bewegt, kriterium));
        plitrec vorgaenger = nullptr;
        plitrec p = model::anfang;
        while (p != nullptr && groesser(schluessel, gefaltet(sortschluessel(*p, kriterium)))) {
            vorgaenger = p;
            p = p->next;
        }
        const plitrec naechster = bewegt->next;
        model::lsteinfuegen(vorgaenger, p, bewegt);
        bewegt = naechster;
    }
}

void elementeinsortieren(plitrec litrec) {
    if (model::anfang == nullptr) {
        model::anfang = litrec;
        model::ende = litrec;
        litrec->next = nullptr;
        litrec->prev = nullptr;
        return;
    }
    const Titelarray& schluessel = sortschluessel(*litrec, model::flag->sortkriterium);
    plitrec vorgaenger = nullptr;
    plitrec p = model::anfang;
    while (p != nullptr && groesser(schluessel, sortschluessel(*p, model::flag->sortkriterium))) {
        vorgaenger = p;
        p = p->next;
    }
    model::lsteinfuegen(vorgaenger, p, litrec);
}

}  // namespace search
