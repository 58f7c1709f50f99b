// SPDX-License-Identifier: GPL-3.0-or-later
// The sort command of the catalogue window, and sorting by a click on a column header.

#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "model/memory_order.h"
#include "model/parallel.h"
#include "resources/ids.h"
#include "search/sortdlg.h"
#include "search/sorted_order.h"
#include "search/sortieren.h"
#include "ui/showwindow.h"
#include "ui/text.h"

namespace ui {

namespace {

// What changes the catalogue, opens another or closes this one, and what prints or
// exports it: none of it may run while the list is being sorted.
constexpr int changingCommands[] = {ids::cm_save,
                                    ids::cm_FileSaveAs,
                                    ids::cm_drucken,
                                    ids::cm_seitenansicht,
                                    ids::cm_datensatz_anlegen,
                                    ids::cm_datensatz_aendern,
                                    ids::cm_datensatz_loeschen,
                                    ids::cm_sortieren,
                                    ids::cm_suchen,
                                    ids::cm_alle_anzeigen,
                                    ids::cm_options,
                                    ids::cm_MDIFileNew,
                                    ids::cm_MDIFileOpen,
                                    ids::cm_schliessen,
                                    ids::cm_zuletzt_1,
                                    ids::cm_zuletzt_2,
                                    ids::cm_zuletzt_3,
                                    ids::cm_zuletzt_4,
                                    ids::cm_rueckgaengig,
                                    ids::cm_wiederholen,
                                    ids::cm_importieren,
                                    ids::cm_exportieren};

}  // namespace

void tShowWindow::lstsortieren() {
    search::lstsortieren(catalogue);
    InvalidateRect(false);
}

// Sorts on every OK, also when the settings did not change. The current record, the
// hit list and the saved state stay as they are.
void tShowWindow::sortieren() {
    // The dialog works on a copy, so that its choice takes effect in one place.
    model::flagrec chosen = catalogue.flag;
    auto dlg = std::make_unique<search::tsortdlg>(this, chosen);
    if (platform::Application->ExecDialog(std::move(dlg)) != ids::id_Ok) return;
    sortBy(chosen.sortkriterium, chosen.sortabwaerts);
}

// The order and the sort settings that the list does not have now.
struct tShowWindow::Reorder {
    std::vector<model::plitrec> order;
    model::Sortkriterium kriterium = model::Sortkriterium::Titel;
    bool abwaerts = true;
    std::uint16_t orderedBy = 0;  // the key the order is known to ascend by
};

void tShowWindow::sortBy(model::Sortkriterium kriterium, bool abwaerts) {
    beginStep();
    // The order before, for undo. Without the memory for it the list is sorted all the
    // same, but the sort cannot be undone, nor anything before it.
    auto step = std::make_shared<Reorder>();
    try {
        step->order = catalogue.recordsInOrder();
    } catch (const std::bad_alloc&) {
        step.reset();
    }
    if (step) {
        step->kriterium = catalogue.flag.sortkriterium;
        step->abwaerts = catalogue.flag.sortabwaerts;
        step->orderedBy = catalogue.orderedBy();
    }
    auto keep = [this, step, kriterium] { keepSort(step, kriterium); };
    if (catalogue.flag.datensatzzahl >= sortInBackgroundFrom &&
        sortInBackground(kriterium, abwaerts, keep))
        return;
    catalogue.flag.sortkriterium = kriterium;
    catalogue.flag.sortabwaerts = abwaerts;
    lstsortieren();
    // The current book keeps its place in the user's sight, wherever it went.
    scrollIntoView(catalogue.flag.pAktiver_Datensatz);
    InvalidateRect(true);
    keep();
}

void tShowWindow::keepSort(const std::shared_ptr<Reorder>& step, model::Sortkriterium kriterium) {
    if (!step) {
        forgetSteps();
        return;
    }
    // Undo and redo are the same exchange of orders and settings. A sort does not mark
    // the catalogue as changed, and neither does taking it back.
    auto exchange = [this, step] {
        std::vector<model::plitrec> now = catalogue.recordsInOrder();
        const std::uint16_t orderedBy = catalogue.orderedBy();
        catalogue.relinkInOrder(std::move(step->order), step->orderedBy);
        step->order = std::move(now);
        step->orderedBy = orderedBy;
        std::swap(catalogue.flag.sortkriterium, step->kriterium);
        std::swap(catalogue.flag.sortabwaerts, step->abwaerts);
        afterStep(catalogue.flag.pAktiver_Datensatz, catalogue.flag.datensatzzahl);
    };
    const std::size_t bytes = step->order.size() * sizeof(model::plitrec);
    endStep(cp(kriterium == model::Sortkriterium::Name ? "Sortieren nach Autor"
                                                       : "Sortieren nach Titel"),
            exchange, exchange, false, bytes);
}

bool tShowWindow::busy() const {
    return background_->running();
}

bool tShowWindow::sortInBackground(model::Sortkriterium kriterium, bool abwaerts,
                                   std::function<void()> sorted) {
    struct Result {
        std::vector<model::plitrec> order;
        model::MemoryOrder inMemory;
        bool noMemory = false;
    };
    auto result = std::make_shared<Result>();
    const std::vector<model::plitrec>* list = nullptr;
    try {
        list = &catalogue.recordsInOrder();
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The thread only reads the records and the vector, which nothing changes until the
    // result is in: the commands that would are refused meanwhile. Until then the
    // window shows the list as it was, in the direction it had.
    auto work = [result, list, kriterium] {
        try {
            result->order = search::sortedOrder(*list, kriterium, model::workersFor(list->size()));
            result->inMemory = model::MemoryOrder(result->order);
        } catch (const std::bad_alloc&) {
            result->noMemory = true;
        }
    };
    auto done = [this, result, kriterium, abwaerts, sorted = std::move(sorted)] {
        refuseChanges(false);
        catalogue.flag.sortkriterium = kriterium;
        catalogue.flag.sortabwaerts = abwaerts;
        if (result->noMemory)
            search::sortListInPlace(catalogue);
        else
            catalogue.relinkInOrder(std::move(result->order), search::orderTag(kriterium),
                                    std::move(result->inMemory));
        scrollIntoView(catalogue.flag.pAktiver_Datensatz);
        InvalidateRect(true);
        sorted();
    };
    refuseChanges(true);
    if (background_->start(std::move(work), std::move(done), cp("Die Liste wird sortiert …")))
        return true;
    refuseChanges(false);
    return false;
}

void tShowWindow::refuseChanges(bool refuse) {
    if (menuh == nullptr) return;
    if (refuse) {
        refused_.clear();
        for (int id : changingCommands) {
            if (!menuh->contains(id)) continue;
            refused_.emplace_back(id, menuh->isEnabled(id));
            platform::EnableMenuItem(menuh, id, platform::MF_GRAYED);
        }
    } else {
        for (const auto& [id, enabled] : refused_)
            platform::EnableMenuItem(menuh, id,
                                     enabled ? platform::MF_ENABLED : platform::MF_GRAYED);
        refused_.clear();
    }
    platform::DrawMenuBar(menuh);
}

void tShowWindow::sortByColumn(model::Sortkriterium kriterium) {
    // Only where the sort command may run: not while hits are shown, not without books.
    if (menuh != nullptr && !menuh->isEnabled(ids::cm_sortieren)) return;
    // Any stored key other than the author's sorts by the title.
    const bool sameKey = (catalogue.flag.sortkriterium == model::Sortkriterium::Name) ==
                         (kriterium == model::Sortkriterium::Name);
    // The column the list is sorted by turns its direction; another one starts with
    // the smallest key at the top.
    sortBy(kriterium, sameKey ? !catalogue.flag.sortabwaerts : true);
}

void tShowWindow::showSortMarks() {
    // Any key other than the author's sorts by the title; sortabwaerts set lists the
    // smallest key at the top.
    using Mark = platform::TStatic::SortMark;
    const bool byName = catalogue.flag.sortkriterium == model::Sortkriterium::Name;
    const Mark mark = catalogue.flag.sortabwaerts ? Mark::Up : Mark::Down;
    headers_[0]->SetSortMark(byName ? Mark::None : mark);
    headers_[1]->SetSortMark(byName ? mark : Mark::None);
}

}  // namespace ui
