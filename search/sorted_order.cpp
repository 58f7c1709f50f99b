// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/sorted_order.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "model/parallel.h"
#include "search/fold.h"
#include "search/sortieren.h"

namespace search {
namespace {

using model::plitrec;
using model::Titelarray;

// A folded key may be longer than its field where one letter folds into two.
constexpr std::size_t maxFolded = 2 * sizeof(Titelarray);
constexpr std::size_t chunkSize = 32;
constexpr std::size_t lastChunk = (maxFolded - 1) / chunkSize;

// Folds the key, up to its NUL or the end of its field, into out; at most limit bytes.
// Returns how many it wrote.
std::size_t foldKey(const Titelarray& key, unsigned char* out, std::size_t limit) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < key.size() && n < limit && key[i] != '\0'; ++i) {
        const Folding f = folding(key[i]);
        out[n++] = static_cast<unsigned char>(f.first);
        if (f.second != '\0' && n < limit) out[n++] = static_cast<unsigned char>(f.second);
    }
    return n;
}

std::uint64_t bigEndian(const unsigned char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
    return v;
}

// One record while it is sorted: thirty-two bytes of its folded key as four numbers that
// compare as the bytes do (zeros after the key's end, which come before every letter),
// and its place in the list. The sort first looks at the first thirty-two bytes; where
// keys agree on them and go on, the next ones are fetched for those records alone.
struct Entry {
    std::uint64_t key[4];
    std::uint32_t pos;
};

// Ascending by key; equal keys in the reverse of their order in the list.
bool keyBefore(const Entry& a, const Entry& b) {
    for (int w = 0; w < 4; ++w)
        if (a.key[w] != b.key[w]) return a.key[w] < b.key[w];
    return false;
}

bool before(const Entry& a, const Entry& b) {
    for (int w = 0; w < 4; ++w)
        if (a.key[w] != b.key[w]) return a.key[w] < b.key[w];
    return a.pos > b.pos;
}

bool sameBytes(const Entry& a, const Entry& b) {
    return a.key[0] == b.key[0] && a.key[1] == b.key[1] && a.key[2] == b.key[2] &&
           a.key[3] == b.key[3];
}

// The chunk-th thirty-two bytes of the folded key.
void loadChunk(const Titelarray& key, std::size_t chunk, Entry& e) {
    unsigned char bytes[maxFolded + chunkSize];
    const std::size_t end = (chunk + 1) * chunkSize;
    std::memset(bytes, 0, end);
    foldKey(key, bytes, std::min(end, maxFolded));
    for (std::size_t w = 0; w < 4; ++w) e.key[w] = bigEndian(bytes + chunk * chunkSize + 8 * w);
}

struct Keys {
    const std::vector<plitrec>& list;
    model::Sortkriterium criterion;
    const Titelarray& operator()(std::size_t pos) const { return sortKey(*list[pos], criterion); }
    // The records are scattered in memory: asking for a key some records ahead lets
    // the reads of several records overlap.
    void prefetch(std::size_t pos) const {
        if (pos < list.size()) {
            const char* key = sortKey(*list[pos], criterion).data();
            __builtin_prefetch(key);
            __builtin_prefetch(key + chunkSize);
        }
    }
};
constexpr std::size_t ahead = 12;

// Sorts a stretch whose keys agree on every chunk before this one.
void sortStretch(Entry* first, Entry* last, std::size_t chunk, const Keys& keys) {
    std::sort(first, last, before);
    if (chunk == lastChunk) return;
    for (Entry* run = first; run != last;) {
        Entry* end = run + 1;
        while (end != last && sameBytes(*end, *run)) ++end;
        // A last byte that is not zero: the keys may go on and differ further on.
        if (end - run > 1 && (run->key[3] & 0xFF) != 0) {
            for (Entry* e = run; e != end; ++e) {
                if (end - e > static_cast<std::ptrdiff_t>(ahead)) keys.prefetch(e[ahead].pos);
                loadChunk(keys(e->pos), chunk + 1, *e);
            }
            sortStretch(run, end, chunk + 1, keys);
        }
        run = end;
    }
}

std::vector<plitrec> gather(const std::vector<plitrec>& list, const Entry* entries,
                            unsigned threads) {
    const std::size_t n = list.size();
    std::vector<plitrec> order(n);
    model::inParallel(threads, [&](unsigned k) {
        const std::size_t end = model::sliceBegin(n, threads, k + 1);
        for (std::size_t i = model::sliceBegin(n, threads, k); i < end; ++i)
            order[i] = list[entries[i].pos];
    });
    return order;
}

std::vector<plitrec> sortOnOneThread(const std::vector<plitrec>& list, const Keys& keys) {
    const std::size_t n = list.size();
    const std::unique_ptr<Entry[]> entries(new Entry[n]);
    for (std::size_t i = 0; i < n; ++i) {
        keys.prefetch(i + ahead);
        entries[i].pos = static_cast<std::uint32_t>(i);
        loadChunk(keys(i), 0, entries[i]);
    }
    sortStretch(entries.get(), entries.get() + n, 0, keys);
    return gather(list, entries.get(), 1);
}

// On several threads: the records are dealt into buckets by their first bytes,
// with bounds taken from a sample so that the buckets come out of about equal size
// (equal keys always share a bucket), and the buckets are sorted side by side.
std::vector<plitrec> sortOnThreads(const std::vector<plitrec>& list, const Keys& keys,
                                   unsigned threads) {
    const std::size_t n = list.size();
    const std::size_t buckets = std::size_t{threads} * 16;

    std::vector<Entry> bounds;
    {
        const std::size_t m = std::min(n, buckets * 16);
        std::vector<Entry> sample(m);
        for (std::size_t j = 0; j < m; ++j) {
            const std::size_t pos = j * (n / m);
            sample[j].pos = 0;
            loadChunk(keys(pos), 0, sample[j]);
        }
        std::sort(sample.begin(), sample.end(), before);
        for (std::size_t b = 1; b < buckets; ++b) bounds.push_back(sample[b * m / buckets]);
    }
    const auto bucketOf = [&](const Entry& e) {
        return static_cast<std::uint16_t>(
            std::upper_bound(bounds.begin(), bounds.end(), e, keyBefore) - bounds.begin());
    };

    const std::unique_ptr<std::uint16_t[]> bucket(new std::uint16_t[n]);
    std::vector<std::size_t> count(std::size_t{threads} * buckets, 0);
    model::inParallel(threads, [&](unsigned k) {
        std::size_t* mine = count.data() + std::size_t{k} * buckets;
        const std::size_t end = model::sliceBegin(n, threads, k + 1);
        for (std::size_t i = model::sliceBegin(n, threads, k); i < end; ++i) {
            keys.prefetch(i + ahead);
            Entry e;
            loadChunk(keys(i), 0, e);
            bucket[i] = bucketOf(e);
            ++mine[bucket[i]];
        }
    });
    // Where each thread puts its records of each bucket, bucket after bucket.
    std::vector<std::size_t> start(buckets + 1, 0);
    {
        std::size_t at = 0;
        for (std::size_t b = 0; b < buckets; ++b) {
            start[b] = at;
            for (unsigned k = 0; k < threads; ++k) {
                std::size_t& c = count[std::size_t{k} * buckets + b];
                const std::size_t here = c;
                c = at;
                at += here;
            }
        }
        start[buckets] = at;
    }
    const std::unique_ptr<Entry[]> entries(new Entry[n]);
    model::inParallel(threads, [&](unsigned k) {
        std::size_t* next = count.data() + std::size_t{k} * buckets;
        const std::size_t end = model::sliceBegin(n, threads, k + 1);
        for (std::size_t i = model::sliceBegin(n, threads, k); i < end; ++i) {
            keys.prefetch(i + ahead);
            Entry& e = entries[next[bucket[i]]++];
            e.pos = static_cast<std::uint32_t>(i);
            loadChunk(keys(i), 0, e);
        }
    });
    // The biggest buckets first, so that no thread is left with a big one at the end.
    std::vector<std::size_t> tasks(buckets);
    for (std::size_t b = 0; b < buckets; ++b) tasks[b] = b;
    std::sort(tasks.begin(), tasks.end(), [&](std::size_t a, std::size_t b) {
        return start[a + 1] - start[a] > start[b + 1] - start[b];
    });
    std::atomic<std::size_t> nextTask{0};
    model::inParallel(threads, [&](unsigned) {
        for (std::size_t t; (t = nextTask.fetch_add(1)) < buckets;) {
            const std::size_t b = tasks[t];
            sortStretch(entries.get() + start[b], entries.get() + start[b + 1], 0, keys);
        }
    });
    return gather(list, entries.get(), threads);
}

}  // namespace

std::vector<plitrec> sortedOrder(const std::vector<plitrec>& list,
                                 model::Sortkriterium sortkriterium, unsigned threads) {
    if (list.size() > UINT32_MAX) throw std::bad_alloc();
    const Keys keys{list, sortkriterium};
    threads = std::max(1u, std::min<unsigned>(threads, 64));
    if (threads == 1 || list.size() < std::size_t{threads} * 64) return sortOnOneThread(list, keys);
    return sortOnThreads(list, keys, threads);
}

}  // namespace search
