// SPDX-License-Identifier: GPL-3.0-or-later
// The search: each query against one memmem pass over the same fields, and again on a
// list after a sequence of sorts against the same query on the list as loaded; and
// "Alles anzeigen" after a sort against the same on the list as loaded.

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "bench/harness.h"
#include "memo/memofile.h"
#include "model/litrec.h"
#include "platform/platform.h"
#include "search/sortieren.h"
#include "search/suchen.h"
#include "storage/catalogue_file.h"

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

void run(model::Catalogue& catalogue, const Query& q) {
    model::Namearray name{};
    model::Titelarray titel{};
    search::suchdiskriptorarray disk;
    model::setText(name, q.name);
    model::setText(titel, q.titel);
    model::setText(disk[1], q.disk);
    if (q.overdue)
        search::findOverdue(catalogue, search::dayNumber(2026, 12, 22));
    else
        search::Suchen(catalogue, name, titel, disk, 0, search::anyCriterion);
}

void BM_Search(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const Query& q = queries[state.range(1)];
    ensureLoaded(n);
    Stopwatch s, b;
    for (auto _ : state) {
        b.begin();
        benchmark::DoNotOptimize(memmemPass(q));
        b.end();
        s.begin();
        run(books(), q);
        state.SetIterationTime(s.end());
    }
    books().releaseHits();
    finish(state, q.what, n, s, b, 3, "one memmem pass over the same fields");
}

// The same catalogue loaded a second time and sorted by author, then by title: its
// records lie in memory in file order and are listed in quite another one.
struct SortedCopy {
    model::Catalogue catalogue;
    explicit SortedCopy(std::size_t n) {
        if (storage::datei_oeffnen(catalogue, bench::catalogue(n)) != 0) std::exit(1);
        for (model::Sortkriterium kriterium :
             {model::Sortkriterium::Name, model::Sortkriterium::Titel}) {
            catalogue.flag.sortkriterium = kriterium;
            search::lstsortieren(catalogue);
        }
    }
};

void BM_SearchAfterSort(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const Query& q = queries[state.range(1)];
    ensureLoaded(n);
    books().recordsInOrder();  // as the window has it once it has shown the list
    SortedCopy sorted(n);
    Stopwatch s, b;
    for (auto _ : state) {
        b.begin();
        run(books(), q);
        b.end();
        s.begin();
        run(sorted.catalogue, q);
        state.SetIterationTime(s.end());
    }
    books().releaseHits();
    finish(state, std::string(q.what) + ", after a sort", n, s, b, 1.3,
           "the same search on the list as loaded");
}

// A catalogue window that is not on the screen, over a catalogue of its own.
std::unique_ptr<ui::tShowWindow> windowOver(model::Catalogue& catalogue, memo::MemoFiles& memos) {
    ui::tDateiUebergaberec rec;
    rec.Passwortzgr = ui::newPasswordBuffer();
    rec.MenueHandle = platform::Application->MainWindow->menu();
    auto w = std::make_unique<ui::tShowWindow>(nullptr, catalogue, memos, std::move(rec));
    catalogue.flag.pAktiver_Datensatz = catalogue.anfang;
    w->accessibleRowCount();  // the rows as the window shows them
    return w;
}

// "Alles anzeigen" after the overdue search of the opening (a tenth of the records),
// the rows the window then shows included.
void BM_ShowAllAfterSort(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    ensureLoaded(n);
    SortedCopy sorted(n);
    memo::MemoFiles loadedMemos{books()}, sortedMemos{sorted.catalogue};
    const auto loadedWindow = windowOver(books(), loadedMemos);
    const auto sortedWindow = windowOver(sorted.catalogue, sortedMemos);
    const auto showAll = [](model::Catalogue& catalogue, ui::tShowWindow& w, Stopwatch& watch) {
        search::findOverdue(catalogue, search::dayNumber(2026, 12, 22));
        catalogue.flag.suche_ein = true;
        catalogue.flag.pAktiver_Datensatz = catalogue.sanfang->pElement;
        w.accessibleRowCount();
        watch.begin();
        w.alle_anzeigen();
        benchmark::DoNotOptimize(w.accessibleRowCount());
        return watch.end();
    };
    Stopwatch s, b;
    for (auto _ : state) {
        showAll(books(), *loadedWindow, b);
        state.SetIterationTime(showAll(sorted.catalogue, *sortedWindow, s));
    }
    books().flag.pAktiver_Datensatz = books().anfang;
    finish(state, "Alles anzeigen, after a sort", n, s, b, 1.3, "the same on the list as loaded");
}

void addSearch(std::size_t n) {
    const auto N = static_cast<std::int64_t>(n);
    for (std::int64_t q = 0; q < static_cast<std::int64_t>(std::size(queries)); ++q)
        manual(benchmark::RegisterBenchmark(queries[q].what, BM_Search)->Args({N, q}), n);
    for (std::int64_t q = 0; q < static_cast<std::int64_t>(std::size(queries)); ++q)
        manual(
            benchmark::RegisterBenchmark("search after a sort", BM_SearchAfterSort)->Args({N, q}),
            n);
    manualRounds(
        benchmark::RegisterBenchmark("Alles anzeigen after a sort", BM_ShowAllAfterSort)->Args({N}),
        n);
}
const Group search(30, addSearch);

}  // namespace
}  // namespace bench
