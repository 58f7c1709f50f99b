// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Passes over many records split among threads. Below some tens of thousands of records
// a thread costs more than it saves, so small catalogues stay on the calling thread.

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace model {

// How many threads a pass over n records uses: one for small catalogues, otherwise as
// many as the machine has cores, at most 16.
inline unsigned workersFor(std::size_t n) {
    if (n < 32768) return 1;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min(16u, cores);
}

// Calls part(k) for every k below parts, on up to parts threads, the calling one among
// them, and returns when all have returned. A part whose thread cannot be started runs on
// the calling thread. part must not throw.
template <typename Part>
void inParallel(unsigned parts, const Part& part) {
    std::vector<std::thread> threads;
    unsigned started = 1;
    try {
        threads.reserve(parts > 1 ? parts - 1 : 0);
        for (; started < parts; ++started) threads.emplace_back([&part, k = started] { part(k); });
    } catch (...) {
        // No memory or no thread: what did not start runs here.
    }
    if (parts > 0) part(0);
    for (unsigned k = started; k < parts; ++k) part(k);
    for (std::thread& t : threads) t.join();
}

// Where the k-th of parts nearly equal slices of n items begins; slice k ends where
// slice k + 1 begins, and slice parts begins at n.
inline std::size_t sliceBegin(std::size_t n, unsigned parts, unsigned k) {
    return n / parts * k + std::min<std::size_t>(k, n % parts);
}

}  // namespace model
