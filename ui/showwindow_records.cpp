// SPDX-License-Identifier: GPL-3.0-or-later
// The record commands of the catalogue window: create, change and delete.

#include <memory>
#include <new>
#include <string>

#include "resources/ids.h"
#include "ui/litdlg.h"
#include "ui/menue.h"
#include "ui/showwindow.h"
#include "ui/text.h"

namespace ui {

using model::plitrec;
using model::psuchrec;
using namespace platform;

namespace {

// Deleting a record has always set the horizontal scroll range to 20 columns (where
// creating one leaves it at 0); kept, so that the window scrolls as it always has.
constexpr int columnsAfterDelete = 20;

// Releases every hit node that points at the record, so that none is left pointing at
// it once it is gone.
void removeHit(model::Catalogue& catalogue, plitrec r) {
    psuchrec before = nullptr;
    psuchrec h = catalogue.sanfang;
    while (h != nullptr) {
        const psuchrec following = h->next;
        if (h->pElement == r) {
            if (before == nullptr)
                catalogue.sanfang = following;
            else
                before->next = following;
            delete h;
        } else {
            before = h;
        }
        h = following;
    }
}

}  // namespace

std::unique_ptr<model::tlitrec> tShowWindow::initlitrec() {
    // A new record starts with every text empty and no memo (the member defaults).
    std::unique_ptr<model::tlitrec> record(new (std::nothrow) model::tlitrec);
    if (record == nullptr) error();
    return record;
}

void tShowWindow::datensatz_anlegen() {
    std::unique_ptr<model::tlitrec> litrec = initlitrec();
    if (litrec == nullptr) return;
    if (catalogue.flag.datensatzzahl >= model::maxDatensatzZahl) {
        MessageBox(this, cp("Es können keine weiteren Datensätze angelegt werden"), "Information",
                   MB_ICONHAND);
        return;
    }
    if (Application->ExecDialog(std::make_unique<tlitdlg>(this, catalogue, memos, litrec.get())) !=
        ids::id_Ok)
        return;
    // The dialog has linked the record into the list, which owns it from now on.
    const plitrec added = litrec.release();
    if (catalogue.flag.datensatzzahl == 0) {
        menue(menuh, datensatz_angelegt);
        // The hit list is still shown (emptied by deleting the last record): search and
        // sort stay offered only once the whole list is shown again.
        if (catalogue.flag.suche_ein) menue(menuh, sucheein);
        catalogue.markChanged();
    }
    // The new book is the one the user works on next, and is shown where it landed.
    catalogue.flag.pAktiver_Datensatz = added;
    ++catalogue.flag.datensatzzahl;
    Scroller->SetRange(0, catalogue.flag.datensatzzahl);
    scrollIntoView(added);
    InvalidateRect(true);
}

void tShowWindow::datensatz_aendern() {
    if (catalogue.flag.pAktiver_Datensatz == nullptr) return;
    if (Application->ExecDialog(std::make_unique<tlitdlg>(
            this, catalogue, memos, catalogue.flag.pAktiver_Datensatz)) != ids::id_Ok)
        return;
    catalogue.markChanged();
    // A new key may have moved it: it is shown where it went.
    scrollIntoView(catalogue.flag.pAktiver_Datensatz);
    InvalidateRect(true);
}

void tShowWindow::datensatz_loeschen() {
    const plitrec current = catalogue.flag.pAktiver_Datensatz;
    if (current == nullptr) return;
    const std::string question = cp("Wollen Sie den aktuellen Datensatz: '") +
                                 std::string(model::text(current->Titel)) +
                                 cp("' wirklich löschen ?");
    if (MessageBox(this, question, cp("Löschen"), MB_YESNO) != IDYES) return;

    removeHit(catalogue, current);
    catalogue.removeelement(current, true);
    if (catalogue.flag.datensatzzahl > 0) --catalogue.flag.datensatzzahl;
    Scroller->SetRange(columnsAfterDelete, catalogue.flag.datensatzzahl);
    if (catalogue.flag.datensatzzahl == 0) menue(menuh, keinDatensatz_angelegt);
    catalogue.flag.pAktiver_Datensatz = catalogue.anfang;
    InvalidateRect(true);
    catalogue.markChanged();
}

}  // namespace ui
