// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/parallel.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace model::detail {
namespace {

// About fifty microseconds of looking.
constexpr int spins = 2000;

inline void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// The pool: threads that sleep until a pass is handed to them, then take its parts one
// after the other, as the calling thread does, until none is left.
//
// A pass is announced through one word: the pass's number in the upper half, its number
// of parts and the next part to take in the lower. A thread takes a part by raising the
// next part while the word still names the pass it saw, and only below the number of
// parts the same word gives; so a thread that wakes late, after its pass is over and the
// next one is being handed out, takes nothing of the next by mistake. What the pass calls
// is read only after a part was taken: until that part is done, the caller does not hand
// out another pass.
class Pool {
  public:
    Pool() {
        const unsigned cores = std::thread::hardware_concurrency();
        const unsigned wanted = std::min(cores > 1 ? cores - 1 : 0u, 15u);
        try {
            for (unsigned i = 0; i < wanted; ++i) {
                std::thread([this] { work(); }).detach();
                ++threads_;
            }
        } catch (...) {
            // Fewer threads, or none: the passes still run, on fewer of them.
        }
    }

    bool run(unsigned parts, void (*call)(const void*, unsigned), const void* context) {
        if (threads_ == 0 || parts > 0xFFFF || forked_.load(std::memory_order_relaxed))
            return false;
        if (busy_.exchange(true, std::memory_order_acquire)) return false;
        call_.store(call, std::memory_order_relaxed);
        context_.store(context, std::memory_order_relaxed);
        done_.store(0, std::memory_order_relaxed);
        const std::uint32_t pass = ++passes_;
        next_.store(std::uint64_t{pass} << 32 | std::uint64_t{parts} << 16,
                    std::memory_order_release);
        wake_.store(pass, std::memory_order_release);
        wake_.notify_all();
        takeParts(pass);
        for (int i = 0; i < spins && done_.load(std::memory_order_relaxed) < parts; ++i) pause();
        for (std::uint32_t d = done_.load(std::memory_order_acquire); d < parts;
             d = done_.load(std::memory_order_acquire))
            done_.wait(d, std::memory_order_acquire);
        busy_.store(false, std::memory_order_release);
        return true;
    }

    // After a fork the child has none of the pool's threads: its passes start their own.
    void forked() { forked_.store(true, std::memory_order_relaxed); }

  private:
    void work() {
        std::uint32_t seen = 0;
        for (;;) {
            // Passes come in runs (a keystroke makes three or four): a thread that looks
            // a little while before it sleeps is there for the next one at once.
            for (int i = 0; i < spins && wake_.load(std::memory_order_relaxed) == seen; ++i)
                pause();
            wake_.wait(seen, std::memory_order_acquire);
            seen = wake_.load(std::memory_order_acquire);
            takeParts(seen);
        }
    }

    void takeParts(std::uint32_t pass) {
        for (;;) {
            std::uint64_t word = next_.load(std::memory_order_acquire);
            if (static_cast<std::uint32_t>(word >> 32) != pass) return;
            const auto parts = static_cast<std::uint32_t>(word >> 16 & 0xFFFF);
            const auto k = static_cast<std::uint32_t>(word & 0xFFFF);
            if (k >= parts) return;
            if (!next_.compare_exchange_weak(word, word + 1, std::memory_order_acq_rel)) continue;
            call_.load(std::memory_order_relaxed)(context_.load(std::memory_order_relaxed), k);
            if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == parts) done_.notify_one();
        }
    }

    unsigned threads_ = 0;
    std::atomic<bool> busy_{false};
    std::uint32_t passes_ = 0;
    std::atomic<std::uint64_t> next_{0};
    std::atomic<std::uint32_t> wake_{0};
    std::atomic<std::uint32_t> done_{0};
    std::atomic<void (*)(const void*, unsigned)> call_{nullptr};
    std::atomic<const void*> context_{nullptr};
    std::atomic<bool> forked_{false};
};

// Made on the first pass and never destroyed: its threads sleep until the process ends,
// and a pass made while other objects are destroyed at the end still finds it.
Pool* pool = nullptr;
std::once_flag made;

}  // namespace

bool runOnPool(unsigned parts, void (*call)(const void*, unsigned), const void* context) {
    std::call_once(made, [] {
        pool = new Pool;  // NOLINT(cppcoreguidelines-owning-memory): lives as long as the process
        pthread_atfork(nullptr, nullptr, [] { pool->forked(); });
    });
    return pool->run(parts, call, context);
}

}  // namespace model::detail
