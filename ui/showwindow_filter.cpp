// SPDX-License-Identifier: GPL-3.0-or-later
// The filter field of the catalogue window: as the user types, the books whose title,
// author or publisher contains the text are shown as the hit list, so that printing
// the hits prints them and "Alles anzeigen" ends it.

#include <new>

#include "ui/menue.h"
#include "ui/showwindow.h"

namespace ui {

using model::plitrec;

void tShowWindow::filtern(const platform::Text& text) {
    if (!catalogue.flag.Fileopen || busy()) return;
    if (text.empty()) {
        // Emptied: the whole list again, as "Alles anzeigen" shows it.
        if (catalogue.flag.suche_ein) alle_anzeigen();
        filter_.reset();
        return;
    }
    // With no book there is nothing to filter (the field is greyed then).
    if (catalogue.flag.datensatzzahl == 0 || catalogue.anfang == nullptr) return;
    std::size_t hits = 0;
    bool made = true;
    try {
        hits = filter_.apply(catalogue, text);
    } catch (const std::bad_alloc&) {
        // The hit list keeps what it had; the user may type on or show all.
        made = false;
        for (model::psuchrec h = catalogue.sanfang; h != nullptr; h = h->next) ++hits;
        error();
    }
    if (!catalogue.flag.suche_ein) {
        catalogue.flag.suche_ein = true;
        menue(menuh, sucheein);
    }
    if (made) {
        // The rows are the filter's hits as it has them: no walk along the hit list.
        filter_.takeHits(index_.records);
        remember(catalogue.listVersion, true, catalogue.flag.sortabwaerts);
    }
    Scroller->SetRange(0, static_cast<long>(hits));
    // The current book stays current while it is among the hits; otherwise the first
    // hit is, and the list starts at its top.
    const plitrec current = catalogue.flag.pAktiver_Datensatz;
    if (current != nullptr && rowOf(current) >= 0) {
        scrollIntoView(current);
    } else {
        if (catalogue.sanfang != nullptr)
            catalogue.flag.pAktiver_Datensatz = catalogue.sanfang->pElement;
        Scroller->ScrollTo(0, 0);
    }
    InvalidateRect(true);
}

void tShowWindow::IdleAction() {
    // While the list is being sorted the hits stay as they are.
    EnableFilterField(catalogue.flag.Fileopen && catalogue.flag.datensatzzahl > 0 && !busy());
}

}  // namespace ui
