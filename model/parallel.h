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

namespace detail {

// Runs call(context, k) for every k below parts on the threads of a pool that lives as
// long as the process, the calling thread among them, and returns true once all have
// returned. Starting a thread costs some tens of microseconds, and a pass over a million
// books is made of a few passes of a few milliseconds each: the pool's threads are started
// once and wait for the next pass. Returns false, having called nothing, when the pool is
// at work for another pass (a pass within a pass, or one on another thread) or has no
// threads; the caller then starts threads of its own.
bool runOnPool(unsigned parts, void (*call)(const void*, unsigned), const void* context);

}  // namespace detail

// Calls part(k) for every k below parts, on up to parts threads, the calling one among
// them, and returns when all have returned. A part whose thread cannot be started runs on
// the calling thread. part must not throw.
template <typename Part>
void inParallel(unsigned parts, const Part& part) {
    if (parts <= 1) {
        if (parts == 1) part(0);
        return;
    }
    const auto call = [](const void* context, unsigned k) {
        (*static_cast<const Part*>(context))(k);
    };
    if (detail::runOnPool(parts, call, &part)) return;
    std::vector<std::thread> threads;
    unsigned started = 1;
    try {
        threads.reserve(parts - 1);
        for (; started < parts; ++started) threads.emplace_back([&part, k = started] { part(k); });
    } catch (...) {
        // No memory or no thread: what did not start runs here.
    }
    part(0);
    for (unsigned k = started; k < parts; ++k) part(k);
    for (std::thread& t : threads) t.join();
}

// Where the k-th of parts nearly equal slices of n items begins; slice k ends where
// slice k + 1 begins, and slice parts begins at n.
inline std::size_t sliceBegin(std::size_t n, unsigned parts, unsigned k) {
    return n / parts * k + std::min<std::size_t>(k, n % parts);
}

}  // namespace model
