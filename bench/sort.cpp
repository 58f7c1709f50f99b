// SPDX-License-Identifier: GPL-3.0-or-later
// The sort command, the row index of the window included, against a single-threaded
// std::stable_sort of (folded key, pointer) pairs made before the clock.

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

#include "bench/harness.h"
#include "model/litrec.h"
#include "search/fold.h"
#include "search/sortieren.h"

namespace bench {
namespace {

struct KeyAndRecord {
    search::FoldedKey<std::tuple_size_v<model::Titelarray>> key;
    model::plitrec record;
};

void BM_Sort(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const auto kriterium = static_cast<model::Sortkriterium>(state.range(1));
    ui::tShowWindow& w = ensureWindow(n);
    // The file order, put back before every sort.
    std::vector<model::plitrec> fileOrder;
    for (model::plitrec p = books().anfang; p != nullptr; p = p->next) fileOrder.push_back(p);
    std::vector<KeyAndRecord> pairs;
    pairs.reserve(fileOrder.size());
    for (model::plitrec p : fileOrder) {
        pairs.push_back(KeyAndRecord{search::foldedKey(search::sortKey(*p, kriterium)), p});
    }
    const auto less = [](const KeyAndRecord& a, const KeyAndRecord& b) {
        return std::memcmp(a.key.data(), b.key.data(), a.key.size()) < 0;
    };
    // The list as the window has it before a sort: its vector built and shown.
    const auto restore = [&] {
        books().relinkInOrder(fileOrder);
        w.accessibleRowCount();
    };
    books().flag.sortkriterium = kriterium;
    Stopwatch s, b;
    std::vector<KeyAndRecord> work;
    for (auto _ : state) {
        work = pairs;  // allocated and touched before the clock
        b.begin();
        std::stable_sort(work.begin(), work.end(), less);
        b.end();
        benchmark::DoNotOptimize(work.data());
        restore();
        s.begin();
        w.lstsortieren();
        benchmark::DoNotOptimize(w.accessibleRowCount());  // the rows as the window shows them
        state.SetIterationTime(s.end());
    }
    restore();
    books().flag.sortkriterium = model::Sortkriterium::Titel;
    finish(state, kriterium == model::Sortkriterium::Name ? "sort by author" : "sort by title", n,
           s, b, 1, "std::stable_sort of (folded key, pointer)");
}

void addSort(std::size_t n) {
    const auto N = static_cast<std::int64_t>(n);
    manual(benchmark::RegisterBenchmark("sort by title", BM_Sort)->Args({N, 1}), n);
    manual(benchmark::RegisterBenchmark("sort by author", BM_Sort)->Args({N, 2}), n);
}
const Group sort(40, addSort);

}  // namespace
}  // namespace bench
