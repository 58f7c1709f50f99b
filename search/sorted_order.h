// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The order of the full re-sort, worked out on a copy of the record list's pointers so
// that the records are read once each and the links are written once at the end.

#include <cstdint>
#include <vector>

#include "model/litrec.h"

namespace search {

// The records of list (the record list from anfang to ende) in the order of the full
// re-sort by the key of sortkriterium: ascending by folded key, and records with equal
// keys in the reverse of their order in list. That is the order of the insertion sort
// that puts each record in front of the first sorted one whose key is not smaller.
// Works on up to threads threads; takes about 50 bytes per record for its time, and
// throws std::bad_alloc when they cannot be had.
std::vector<model::plitrec> sortedOrder(const std::vector<model::plitrec>& list,
                                        model::Sortkriterium sortkriterium, unsigned threads);

}  // namespace search
