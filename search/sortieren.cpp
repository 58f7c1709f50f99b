#include "search/sortieren.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

#include "search/fold.h"

namespace search {

using model::plitrec;
using model::Titelarray;

namespace {

// Comparison of two NUL-terminated texts by unsigned character code; a text that is a
// prefix of another comes first. Reading stops at the array's end as well, so a field
// without a NUL (a hostile file) compares by its whole width.
bool greater(const Titelarray& a, const Titelarray& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y) return x > y;
        if (x == 0) return false;
    }
    return false;
}

}  // namespace

const Titelarray& sortKey(const model::tlitrec& r, std::uint16_t sortkriterium) {
    return sortkriterium == 2 ? r.Name : r.Titel;
}

namespace {

// One record with its folded key, the bytes after the key's NUL cleared: compared
// byte by byte as unsigned characters, such keys order exactly as the texts do.
struct Entry {
    Titelarray key;
    plitrec record;
};

Titelarray foldedKey(const Titelarray& key) {
    Titelarray k = key;
    // Every byte folded, then everything from the first NUL cleared.
    fold(k);
    if (void* nul = std::memchr(k.data(), '\0', k.size())) {
        char* from = static_cast<char*>(nul);
        std::memset(from, 0, static_cast<std::size_t>(k.data() + k.size() - from));
    }
    return k;
}

// Folded comparison straight on the records, for the sort that must do without memory.
bool foldedGreater(const Titelarray& a, const Titelarray& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(folded(a[i]));
        const auto y = static_cast<unsigned char>(folded(b[i]));
        if (x != y) return x > y;
        if (x == 0) return false;
    }
    return false;
}

// Makes the records, in this order, the whole record list.
template <typename It, typename RecordOf>
void relink(It first, It last, RecordOf recordOf) {
    plitrec vorher = nullptr;
    model::anfang = nullptr;
    for (It it = first; it != last; ++it) {
        plitrec p = recordOf(*it);
        p->prev = vorher;
        if (vorher == nullptr)
            model::anfang = p;
        else
            vorher->next = p;
        vorher = p;
    }
    if (vorher != nullptr) vorher->next = nullptr;
    model::ende = vorher;
}

}  // namespace

// Each record of the insertion sort goes in front of the first sorted record whose key
// is not smaller, so the result is ascending, and records with equal keys stand in the
// reverse of their old order. A stable sort of the list taken from its tail gives the
// same: ascending, and among equal keys the order in which they were taken.
void lstsortieren() {
    if (model::anfang == nullptr) return;
    const std::uint16_t kriterium = model::flag->sortkriterium;
    std::vector<Entry> entries;
    try {
        entries.reserve(model::flag->datensatzzahl);
        for (plitrec p = model::ende; p != nullptr; p = p->prev)
            entries.push_back(Entry{foldedKey(sortKey(*p, kriterium)), p});
    } catch (const std::bad_alloc&) {
        sortListInPlace();
        return;
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::memcmp(a.key.data(), b.key.data(), a.key.size()) < 0;
    });
    relink(entries.begin(), entries.end(), [](const Entry& e) { return e.record; });
    ++model::listVersion;
}

void sortListInPlace() {
    if (model::anfang == nullptr) return;
    const std::uint16_t kriterium = model::flag->sortkriterium;
    auto key = [kriterium](plitrec p) -> const Titelarray& { return sortKey(*p, kriterium); };
    // The list from its tail, singly linked along next; then a bottom-up merge sort that
    // takes the left run's record on ties: stable, in place, without allocation.
    plitrec kopf = nullptr;
    plitrec schwanz = nullptr;
    for (plitrec p = model::ende; p != nullptr;) {
        const plitrec vorher = p->prev;
        if (schwanz == nullptr)
            kopf = p;
        else
            schwanz->next = p;
        schwanz = p;
        p = vorher;
    }
    schwanz->next = nullptr;
    for (std::size_t breite = 1;; breite *= 2) {
        plitrec p = kopf;
        kopf = nullptr;
        schwanz = nullptr;
        std::size_t laeufe = 0;
        while (p != nullptr) {
            ++laeufe;
            plitrec q = p;
            std::size_t plen = 0;
            while (plen < breite && q != nullptr) {
                ++plen;
                q = q->next;
            }
            std::size_t qlen = breite;
            while (plen > 0 || (qlen > 0 && q != nullptr)) {
                plitrec e;
                if (plen > 0 && (qlen == 0 || q == nullptr || !foldedGreater(key(p), key(q)))) {
                    e = p;
                    p = p->next;
                    --plen;
                } else {
                    e = q;
                    q = q->next;
                    --qlen;
                }
                if (schwanz == nullptr)
                    kopf = e;
                else
                    schwanz->next = e;
                schwanz = e;
            }
            p = q;
        }
        schwanz->next = nullptr;
        if (laeufe <= 1) break;
    }
    plitrec vorher = nullptr;
    model::anfang = kopf;
    for (plitrec p = kopf; p != nullptr; p = p->next) {
        p->prev = vorher;
        vorher = p;
    }
    model::ende = vorher;
    ++model::listVersion;
}

void elementeinsortieren(plitrec litrec) {
    if (model::anfang == nullptr) {
        model::anfang = litrec;
        model::ende = litrec;
        litrec->next = nullptr;
        litrec->prev = nullptr;
        return;
    }
    const Titelarray& schluessel = sortKey(*litrec, model::flag->sortkriterium);
    plitrec vorgaenger = nullptr;
    plitrec p = model::anfang;
    while (p != nullptr && greater(schluessel, sortKey(*p, model::flag->sortkriterium))) {
        vorgaenger = p;
        p = p->next;
    }
    model::lsteinfuegen(vorgaenger, p, litrec);
}

}  // namespace search
