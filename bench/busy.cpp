// SPDX-License-Identifier: GPL-3.0-or-later
// How long one step keeps the event loop from the user, held against a tenth of a
// second: the sort's part on the main thread (the order is worked out on a thread of
// its own), a search, "Alles anzeigen", keys, a type-ahead letter, a click and a scroll
// to the end, each on the catalogue's window as the program runs it.

#include <QAbstractScrollArea>
#include <QImage>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench/harness.h"
#include "model/litrec.h"
#include "model/parallel.h"
#include "resources/ids.h"
#include "search/sorted_order.h"
#include "search/sortieren.h"
#include "search/suchen.h"

namespace bench {
namespace {

constexpr double budget = 0.1;  // seconds

enum Step { sortStep, searchStep, showAllStep, keysStep, letterStep, clickStep, scrollStep };
constexpr const char* stepNames[] = {
    "main thread: sort by title (taking the sorted order)",
    "main thread: search by keyword",
    "main thread: Alles anzeigen after the overdue search",
    "main thread: End, PgUp, Home, PgDn",
    "main thread: a type-ahead letter that no title begins with",
    "main thread: a click",
    "main thread: scroll to the end and paint",
};

void keywordSearch() {
    model::Namearray name{};
    model::Titelarray titel{};
    search::suchdiskriptorarray disk;
    model::setText(disk[1], "roman");
    search::Suchen(books(), name, titel, disk, 0, search::anyCriterion);
}

void BM_Busy(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const auto step = static_cast<Step>(state.range(1));
    ui::tShowWindow& w = ensureWindow(n);
    auto* view = qobject_cast<QAbstractScrollArea*>(w.widget());
    std::vector<model::plitrec> fileOrder = books().recordsInOrder();
    Stopwatch s;
    for (auto _ : state) {
        // What comes before the step, off the clock.
        std::vector<model::plitrec> order;
        switch (step) {
            case sortStep:
                order = search::sortedOrder(books().recordsInOrder(), model::Sortkriterium::Titel,
                                            model::workersFor(n));
                break;
            case showAllStep:
                search::findOverdue(books(), search::dayNumber(2026, 12, 22));
                books().flag.suche_ein = true;
                books().flag.pAktiver_Datensatz = books().sanfang->pElement;
                w.accessibleRowCount();
                break;
            case letterStep:
                // The last record's title begins with a letter no other shown before it
                // has where the search starts.
                books().flag.pAktiver_Datensatz = books().anfang;
                break;
            default:
                break;
        }
        s.begin();
        switch (step) {
            case sortStep:
                books().relinkInOrder(std::move(order),
                                      search::orderTag(model::Sortkriterium::Titel));
                w.scrollIntoView(books().flag.pAktiver_Datensatz);
                benchmark::DoNotOptimize(w.accessibleRowCount());
                break;
            case searchStep:
                keywordSearch();
                break;
            case showAllStep:
                w.alle_anzeigen();
                benchmark::DoNotOptimize(w.accessibleRowCount());
                break;
            case keysStep:
                for (unsigned key : {ids::VK_END, ids::VK_PRIOR, ids::VK_HOME, ids::VK_NEXT})
                    w.WMkeydown(platform::Message{key, 0, 0});
                break;
            case letterStep:
                w.wmchar(platform::Message{0xDF, 0, 0, 0});  // ß: no title begins so
                break;
            case clickStep:
                w.wmlbuttondown(platform::Message{1, 10, 65});
                break;
            case scrollStep:
                w.Scroller->ScrollTo(0, w.Scroller->YLast());
                benchmark::DoNotOptimize(view->viewport()->grab());
                break;
        }
        state.SetIterationTime(s.end());
        // Back to the list as loaded, off the clock.
        if (step == sortStep) {
            books().relinkInOrder(fileOrder);
            w.accessibleRowCount();
        }
        if (step == searchStep) books().releaseHits();
        if (step == scrollStep) w.Scroller->ScrollTo(0, 0);
    }
    books().flag.pAktiver_Datensatz = books().anfang;
    Stopwatch limit;
    limit.add(budget);
    finish(state, stepNames[step], n, s, limit, 1, "a tenth of a second");
}

void addBusy(std::size_t n) {
    for (std::int64_t step = 0; step < static_cast<std::int64_t>(std::size(stepNames)); ++step) {
        auto* b = benchmark::RegisterBenchmark(stepNames[step], BM_Busy)
                      ->Args({static_cast<std::int64_t>(n), step});
        // The sort and "Alles anzeigen" are prepared by a sort or a search off the clock.
        if (step == sortStep || step == showAllStep)
            manualRounds(b, n);
        else
            manual(b, n);
    }
}
const Group busy(45, addBusy);

}  // namespace
}  // namespace bench
