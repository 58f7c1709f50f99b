// SPDX-License-Identifier: GPL-3.0-or-later
// The filter field: the cost of a keystroke in the catalogue window while a word is
// typed and erased again, against one search of that word over the same fields.

#include <string>
#include <string_view>
#include <vector>

#include "bench/harness.h"
#include "model/litrec.h"
#include "search/fold.h"

namespace bench {
namespace {

constexpr std::string_view word = "garten";

// The baseline: one search over title, surname and publisher, as the search dialog's
// search runs over its fields: every record in list order, each field folded and looked
// through, a hit node for every hit.
std::size_t oneSearch(std::string_view folded) {
    books().releaseHits();
    model::psuchrec last = nullptr;
    std::size_t hits = 0;
    const auto in = [&](const auto& field) {
        char buffer[2 * sizeof field];
        const std::size_t n =
            search::foldInto(std::string_view(field.data(), field.size()), buffer);
        return std::string_view(buffer, n).find(folded) != std::string_view::npos;
    };
    for (const model::plitrec p : books().recordsInOrder()) {
        if (!in(p->Titel) && !in(p->Name) && !in(p->Verlag)) continue;
        const model::psuchrec node = books().newHit(p);
        (last == nullptr ? books().sanfang : last->next) = node;
        last = node;
        ++hits;
    }
    return hits;
}

void BM_Filter(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    ui::tShowWindow& w = ensureWindow(n);
    // "g", "ga", ... "garten", then "garte", ... "g" and the empty field that shows all.
    std::vector<std::string> keystrokes;
    for (std::size_t k = 1; k <= word.size(); ++k) keystrokes.emplace_back(word.substr(0, k));
    for (std::size_t k = word.size(); k-- > 0;) keystrokes.emplace_back(word.substr(0, k));
    Stopwatch s, first, b;
    for (auto _ : state) {
        b.begin();
        benchmark::DoNotOptimize(oneSearch(word));
        b.end();
        books().releaseHits();
        double typing = 0;
        for (std::size_t k = 0; k < keystrokes.size(); ++k) {
            const auto t0 = Clock::now();
            w.filtern(keystrokes[k]);
            // What the next paint asks for: the rows of the hits.
            benchmark::DoNotOptimize(w.accessibleRowCount());
            const double t = std::chrono::duration<double>(Clock::now() - t0).count();
            if (k == 0) first.add(t);
            typing += t;
        }
        s.add(typing / static_cast<double>(keystrokes.size()));
        state.SetIterationTime(typing);
    }
    finish(state, "filter: a keystroke, typing and erasing a word", n, s, b, 0.5,
           "one search of the word over the same fields");
    note("filter: the first letter", n, first.median(), b.median(), 1.5,
         "one search of the word over the same fields");
}

// The first letter typed after the record list changed (opening, Anlegen, Ändern, Löschen,
// a sort): the filter folds its fields anew then. Held against a frame, the time a
// keystroke may take. change() changes the list before each letter, off the clock.
template <typename Change>
void firstLetterAfter(benchmark::State& state, const std::string& what, const Change& change) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    ui::tShowWindow& w = ensureWindow(n);
    Stopwatch s;
    for (auto _ : state) {
        change(w, books());
        w.accessibleRowCount();
        s.begin();
        w.filtern(std::string(word.substr(0, 1)));
        benchmark::DoNotOptimize(w.accessibleRowCount());
        state.SetIterationTime(s.end());
        w.filtern("");
    }
    Stopwatch frame;
    frame.add(1.0 / 60);
    finish(state, what, n, s, frame, 1.0, "a frame (1/60 s)");
}

// The change is a record taken out and put back in its place, which leaves the list as
// it was.
void BM_FilterAfterChange(benchmark::State& state) {
    firstLetterAfter(state, "filter: the first letter after a change of the list",
                     [](ui::tShowWindow&, model::Catalogue& c) {
                         const model::plitrec r = c.anfang->next;
                         c.removeelement(r, false);
                         c.lsteinfuegen(c.anfang, c.anfang->next, r);
                     });
}

// A sort, by title and by author in turn: the records then lie scattered in memory in
// the order of the rows. The file's order comes back at the end.
void BM_FilterAfterSort(benchmark::State& state) {
    ui::tShowWindow& window = ensureWindow(static_cast<std::size_t>(state.range(0)));
    model::Catalogue& c = books();
    const std::vector<model::plitrec> fileOrder = c.recordsInOrder();
    bool byTitle = true;
    firstLetterAfter(state, "filter: the first letter after a sort",
                     [&](ui::tShowWindow& w, model::Catalogue& books) {
                         books.flag.sortkriterium =
                             byTitle ? model::Sortkriterium::Titel : model::Sortkriterium::Name;
                         byTitle = !byTitle;
                         w.lstsortieren();
                     });
    c.relinkInOrder(fileOrder);
    c.flag.sortkriterium = model::Sortkriterium::Titel;
    window.accessibleRowCount();
}

void addFilter(std::size_t n) {
    manual(benchmark::RegisterBenchmark("filter", BM_Filter)->Arg(static_cast<std::int64_t>(n)), n);
    manual(benchmark::RegisterBenchmark("filter after a change", BM_FilterAfterChange)
               ->Arg(static_cast<std::int64_t>(n)),
           n);
    manualRounds(benchmark::RegisterBenchmark("filter after a sort", BM_FilterAfterSort)
                     ->Arg(static_cast<std::int64_t>(n)),
                 n);
}
const Group filter(55, addFilter);

}  // namespace
}  // namespace bench
