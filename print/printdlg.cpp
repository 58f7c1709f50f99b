// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/printdlg.h"

#include "print/berichte.h"
#include "resources/ids.h"

namespace print {

namespace {

// A job that did not come out whole is never passed over in silence.
void report(platform::TWindow* owner, Outcome e) {
    const char* text = nullptr;
    switch (e) {
        case Outcome::printed:
            return;
        case Outcome::noPrinter:
            text = "Es ist kein Drucker eingerichtet. Es wurde nichts gedruckt.";
            break;
        case Outcome::notStarted:
            text = "Der Drucker kann nicht benutzt werden. Es wurde nichts gedruckt.";
            break;
        case Outcome::notFinished:
            text = "Der Druckauftrag konnte nicht abgeschlossen werden.";
            break;
    }
    platform::MessageBox(owner, text, "Drucken", platform::MB_ICONSTOP | platform::MB_OK);
}

}  // namespace

tprintdlg::tprintdlg(platform::TWindow* eltern, model::Catalogue& catalogue, memo::MemoFiles& memos)
    : TDialog(eltern, "DRUCKEN"), catalogue(catalogue), memos(memos) {}

void tprintdlg::SetupWindow() {
    TDialog::SetupWindow();
    CheckDlgButton(ids::id_allesDrucken, 1);
}

// The choices form one group, so one report at most. "aktiver Datensatz" prints the
// entry alone, "aktiver Datensatz incl. Memo" the entry followed by its memo.
void tprintdlg::Ok() {
    const model::plitrec current = catalogue.flag.pAktiver_Datensatz;
    const bool single = IsDlgButtonChecked(ids::id_aktiverDs) == 1 ||
                        IsDlgButtonChecked(ids::id_aktiverDsMemo) == 1;
    if (single && current == nullptr) {
        // A catalogue without records has no current one; the user is told why nothing
        // comes out of the printer.
        platform::MessageBox(this, "Es ist kein Datensatz ausgew\xE4hlt. Es wurde nichts gedruckt.",
                             "Drucken", platform::MB_ICONSTOP | platform::MB_OK);
        EndDlg(ids::id_Ok);
        return;
    }
    Outcome e = Outcome::printed;
    if (IsDlgButtonChecked(ids::id_allesDrucken) == 1)
        e = Gesamtliste_drucken(catalogue);
    else if (IsDlgButtonChecked(ids::id_aktiverDs) == 1)
        e = Datensatz_drucken(memos, current, false);
    else if (IsDlgButtonChecked(ids::id_aktiverDsMemo) == 1)
        e = Datensatz_drucken(memos, current, true);
    else if (IsDlgButtonChecked(ids::id_SucheDrucken) == 1)
        e = Suchliste_drucken(catalogue);
    report(this, e);
    EndDlg(ids::id_Ok);
}

}  // namespace print
