// SPDX-License-Identifier: GPL-3.0-or-later
// The window's operations on the last screen of the list, each held against the same
// operation with the same window on a catalogue of 100 records, block by block in turn.

#include <QAbstractScrollArea>
#include <QImage>
#include <algorithm>
#include <functional>
#include <utility>

#include "bench/harness.h"
#include "model/litrec.h"
#include "resources/ids.h"
#include "storage/catalogue_file.h"

namespace bench {
namespace {

enum WindowOp { paintOp, clickOp, keysOp, hitKeysOp };
constexpr const char* windowOpNames[] = {"paint of the last screen", "a click on the last screen",
                                         "Up/Down on the last screen",
                                         "Up/Down at the end of a hit list of every other record"};

// One catalogue's lists, parked out of the frame's catalogue while the other one is in.
struct Lists {
    model::plitrec anfang = nullptr, ende = nullptr;
    model::psuchrec sanfang = nullptr;
    std::uint32_t datensatzzahl = 0;
    model::plitrec aktiv = nullptr;
};

void swapLists(Lists& other) {
    std::swap(books().anfang, other.anfang);
    std::swap(books().ende, other.ende);
    std::swap(books().sanfang, other.sanfang);
    std::swap(books().flag.datensatzzahl, other.datensatzzahl);
    std::swap(books().flag.pAktiver_Datensatz, other.aktiv);
    ++books().listVersion;
}

// Puts the window on the last screen of the list that is in, with the current record in
// the middle of it, and runs the operation once so that everything it builds is built.
void enter(ui::tShowWindow& w, WindowOp op, long rows, const std::function<void()>& once) {
    long shown = 0;
    if (op == hitKeysOp)
        for (model::psuchrec h = books().sanfang; h != nullptr; h = h->next) ++shown;
    else
        shown = static_cast<long>(books().flag.datensatzzahl);
    books().flag.suche_ein = op == hitKeysOp;
    w.Scroller->SetRange(0, shown);
    w.Scroller->ScrollTo(0, std::max(0L, shown - rows));
    model::plitrec aktiv = nullptr;
    long k = 0;
    if (op == hitKeysOp) {
        for (model::psuchrec h = books().sanfang; h != nullptr; h = h->next, ++k)
            if (k == std::max(0L, shown - rows / 2)) aktiv = h->pElement;
    } else {
        aktiv = books().ende;
        for (; k < rows / 2 && aktiv->prev != nullptr; ++k) aktiv = aktiv->prev;
    }
    books().flag.pAktiver_Datensatz = aktiv;
    once();
}

void BM_Window(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const auto op = static_cast<WindowOp>(state.range(1));
    ui::tShowWindow& w = ensureWindow(n);
    auto* view = qobject_cast<QAbstractScrollArea*>(w.widget());
    const long rows = std::max(1, view->viewport()->height() / model::zeilengroesse - 1);
    auto once = [&] {
        switch (op) {
            case paintOp:
                benchmark::DoNotOptimize(view->viewport()->grab());
                break;
            case clickOp:
                w.wmlbuttondown(platform::Message{1, 10, 25 + 20 * static_cast<int>(rows / 2)});
                break;
            case keysOp:
            case hitKeysOp:
                w.WMkeydown(platform::Message{ids::VK_DOWN, 0, 0});
                w.WMkeydown(platform::Message{ids::VK_UP, 0, 0});
                break;
        }
    };
    auto block = [&](int count) {
        const auto t0 = Clock::now();
        for (int i = 0; i < count; ++i) once();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    // The hit list: every other record.
    auto makeHits = [] {
        bool take = true;
        for (model::plitrec p = books().anfang; p != nullptr; p = p->next, take = !take)
            if (take) books().sanfang = books().newHit(p, books().sanfang);
    };

    // The baseline: the same window on a catalogue of 100 records, swapped in and out
    // block by block, so that both sides meet the same state of the machine. Both hit
    // lists are of the frame's catalogue's nodes, which loading releases: they are made
    // once both catalogues are loaded.
    Lists other;
    swapLists(other);
    if (storage::datei_oeffnen(books(), catalogue(smallN)) != 0) std::exit(1);
    if (op == hitKeysOp) makeHits();
    swapLists(other);  // the big catalogue is in again
    if (op == hitKeysOp) makeHits();

    // Each block is one sample of the cost of one operation.
    constexpr int rounds = 9;
    const int perBlock = op == paintOp ? 40 : 400;
    Stopwatch s, b;
    for (auto _ : state) {
        double big = 0;
        for (int r = 0; r < rounds; ++r) {
            enter(w, op, rows, once);
            const double t = block(perBlock);
            big += t;
            s.add(t / perBlock);
            swapLists(other);
            enter(w, op, rows, once);
            b.add(block(perBlock) / perBlock);
            swapLists(other);
        }
        state.SetIterationTime(big / (rounds * perBlock));
    }
    // The small catalogue goes; the big one stays for the next benchmark. The nodes of
    // both hit lists go at once.
    books().releaseHits();
    other.sanfang = nullptr;
    swapLists(other);
    books().releaseRecords();
    swapLists(other);
    books().flag.suche_ein = false;
    w.Scroller->SetRange(0, static_cast<long>(books().flag.datensatzzahl));
    finish(state, windowOpNames[op], n, s, b, 1.5, "the same at 100 records");
}

void addWindow(std::size_t n) {
    for (std::int64_t op = 0; op < 4; ++op)
        benchmark::RegisterBenchmark(windowOpNames[op], BM_Window)
            ->Args({static_cast<std::int64_t>(n), op})
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
}
const Group windowOps(50, addWindow);

}  // namespace
}  // namespace bench
