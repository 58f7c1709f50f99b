// SPDX-License-Identifier: GPL-3.0-or-later
// The sort command of the catalogue window, and sorting by a click on a column header.

#include <memory>
#include <utility>

#include "resources/ids.h"
#include "search/sortdlg.h"
#include "search/sortieren.h"
#include "ui/showwindow.h"

namespace ui {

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

void tShowWindow::sortBy(model::Sortkriterium kriterium, bool abwaerts) {
    catalogue.flag.sortkriterium = kriterium;
    catalogue.flag.sortabwaerts = abwaerts;
    lstsortieren();
    // The current book keeps its place in the user's sight, wherever it went.
    scrollIntoView(catalogue.flag.pAktiver_Datensatz);
    InvalidateRect(true);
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

}  // namespace ui
