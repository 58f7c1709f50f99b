// SPDX-License-Identifier: GPL-3.0-or-later
// The search: each query against one memmem pass over the same fields.

#include <cstring>
#include <string>

#include "bench/harness.h"
#include "model/litrec.h"
#include "search/suchen.h"

namespace bench {
namespace {

struct Query {
    const char* what;
    const char* titel;
    const char* name;
    const char* disk;
    bool overdue;
};
constexpr Query queries[] = {
    {"search: title", "garten", "", "", false},
    {"search: author", "", "mann", "", false},
    {"search: keywords", "", "", "roman", false},
    {"search: overdue", "", "", "", true},
};

// The baseline: one memmem pass over the same fields of every record.
std::size_t memmemPass(const Query& q) {
    std::size_t hits = 0;
    const auto in = [](const auto& field, const char* needle) {
        const std::size_t len = std::strlen(needle);
        return ::memmem(field.data(), std::strlen(field.data()), needle, len) != nullptr;
    };
    const char* date = "12.";
    for (model::plitrec p = books().anfang; p != nullptr; p = p->next) {
        bool t = false;
        if (q.overdue) {
            t = in(p->Abgdatum, date);
        } else if (*q.titel) {
            t = in(p->Titel, q.titel);
        } else if (*q.name) {
            t = in(p->Name, q.name);
        } else {
            for (int i = 1; i <= 5 && !t; ++i) t = in(p->diskriptor[i], q.disk);
        }
        hits += t;
    }
    return hits;
}

void BM_Search(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const Query& q = queries[state.range(1)];
    ensureLoaded(n);
    model::Namearray name{};
    model::Titelarray titel{};
    search::suchdiskriptorarray disk;
    model::setText(name, q.name);
    model::setText(titel, q.titel);
    model::setText(disk[1], q.disk);
    Stopwatch s, b;
    for (auto _ : state) {
        b.begin();
        benchmark::DoNotOptimize(memmemPass(q));
        b.end();
        s.begin();
        if (q.overdue)
            search::findOverdue(books(), search::dayNumber(2026, 12, 22));
        else
            search::Suchen(books(), name, titel, disk, 0, search::anyCriterion);
        state.SetIterationTime(s.end());
    }
    books().releaseHits();
    finish(state, q.what, n, s, b, 3, "one memmem pass over the same fields");
}

void addSearch(std::size_t n) {
    const auto N = static_cast<std::int64_t>(n);
    for (std::int64_t q = 0; q < static_cast<std::int64_t>(std::size(queries)); ++q)
        manual(benchmark::RegisterBenchmark(queries[q].what, BM_Search)->Args({N, q}), n);
}
const Group search(30, addSearch);

}  // namespace
}  // namespace bench
