// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Every part of a pass runs once, and what it wrote is seen when the pass returns: for
// passes of any number of parts, one right after the other (the pool's threads still
// awake from the last), a pass within a pass, and passes from several threads at once.
TEST(Parallel, EveryPartRunsOnceAndIsDoneWhenThePassReturns) {
    const auto pass = [](unsigned parts) {
        std::vector<int> ran(parts, 0);
        model::inParallel(parts, [&](unsigned k) { ++ran[k]; });
        for (unsigned k = 0; k < parts; ++k)
            if (ran[k] != 1) return false;
        return true;
    };
    for (const unsigned parts : {0u, 1u, 2u, 7u, 15u, 16u, 40u}) EXPECT_TRUE(pass(parts)) << parts;
    bool all = true;
    for (int i = 0; i < 5000; ++i) all = all && pass(1 + static_cast<unsigned>(i) % 16);
    EXPECT_TRUE(all) << "passes one right after the other";

    std::vector<std::vector<int>> inner(8, std::vector<int>(8, 0));
    model::inParallel(
        8, [&](unsigned a) { model::inParallel(8, [&](unsigned b) { ++inner[a][b]; }); });
    for (const auto& row : inner)
        for (const int ran : row) EXPECT_EQ(ran, 1) << "a pass within a pass";

    std::atomic<int> failed{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t)
        callers.emplace_back([&] {
            for (int i = 0; i < 2000; ++i)
                if (!pass(1 + static_cast<unsigned>(i) % 16)) ++failed;
        });
    for (std::thread& c : callers) c.join();
    EXPECT_EQ(failed, 0) << "passes from several threads at once";
}

}  // namespace
