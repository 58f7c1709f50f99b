// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/hit_nodes.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace model;

namespace {

// A list of hits far longer than one block: every node is a node of its own, holds what
// it was made with, and once the store is emptied the same room takes the next list; a
// node given back alone is the next one made.
TEST(HitNodes, MakeDistinctNodesAndReuseTheirRoom) {
    HitNodes nodes;
    tlitrec records[3];
    constexpr std::size_t many = 300000;
    const auto makeList = [&] {
        std::vector<psuchrec> made;
        psuchrec previous = nullptr;
        for (std::size_t i = 0; i < many; ++i) {
            previous = nodes.make(&records[i % 3], previous);
            made.push_back(previous);
        }
        // Walked from the last one back, each links to the one made before it.
        std::size_t k = many;
        for (psuchrec h = made.back(); h != nullptr; h = h->next) {
            --k;
            EXPECT_EQ(h, made[k]);
            EXPECT_EQ(h->pElement, &records[k % 3]);
        }
        EXPECT_EQ(k, 0u);
        return std::set<psuchrec>(made.begin(), made.end());
    };
    const std::set<psuchrec> first = makeList();
    EXPECT_EQ(first.size(), many);
    nodes.clear();
    EXPECT_EQ(makeList(), first);

    const psuchrec some = *first.begin();
    nodes.give(some);
    const psuchrec again = nodes.make(&records[1]);
    EXPECT_EQ(again, some);
    EXPECT_EQ(again->next, nullptr);
    EXPECT_EQ(again->pElement, &records[1]);
}

}  // namespace
