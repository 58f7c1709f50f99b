// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ordering of the record list by one key, the title or the author's surname. The list
// itself is kept ascending; the direction the user chose is applied only when the
// catalogue window presents it. Both operations relink records and allocate nothing.

#include <cstdint>

#include "model/catalogue.h"

namespace search {

// The key field of a record: the surname when sortkriterium is Name, otherwise the title
// (also for any other value read from a file).
const model::Titelarray& sortKey(const model::tlitrec& r, model::Sortkriterium sortkriterium);

// Re-orders the whole record list by the current key, folded as search/fold.h says
// (case, umlauts and accents do not count), in O(n log n), on several threads for a big catalogue
// (sortedOrder). The order is that of an insertion sort that puts each record in front of the first
// already sorted record whose key is not smaller: records with equal keys end up in the
// reverse of their previous order, and sorting again restores it. Only links change.
void lstsortieren(model::Catalogue& catalogue);

// The same order without taking any memory, folding keys at each comparison: what
// lstsortieren falls back on when the memory for its keys cannot be had.
void sortListInPlace(model::Catalogue& catalogue);

// Links litrec, which must not be in the record list, in front of the first record
// whose key is not smaller than its own, compared folded as the full sort compares.
// In a list that lstsortieren has put in order by the same key (and that has only lost
// records or gained them through here since), that place is found by halving.
void elementeinsortieren(model::Catalogue& catalogue, model::plitrec litrec);

// What lstsortieren tells the record list it is in order by (Catalogue::orderedBy)
// after a sort by sortkriterium: 2 for the surname, 1 for the title.
std::uint16_t orderTag(model::Sortkriterium sortkriterium);

}  // namespace search
