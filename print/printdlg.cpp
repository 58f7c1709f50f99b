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

Outcome printReport(Report r, model::Catalogue& catalogue, memo::MemoFiles& memos) {
    const model::plitrec current = catalogue.flag.pAktiver_Datensatz;
    switch (r) {
        case Report::gesamt:
            return Gesamtliste_drucken(catalogue);
        case Report::suche:
            return Suchliste_drucken(catalogue);
        case Report::aktiverDs:
            return current ? Datensatz_drucken(memos, current, false) : Outcome::printed;
        case Report::aktiverDsMemo:
            return current ? Datensatz_drucken(memos, current, true) : Outcome::printed;
        case Report::none:
            break;
    }
    return Outcome::printed;
}

tprintdlg::tprintdlg(platform::TWindow* eltern, model::Catalogue& catalogue, memo::MemoFiles& memos,
                     Report* chosen)
    : TDialog(eltern, "DRUCKEN"), catalogue(catalogue), memos(memos), chosen(chosen) {}

void tprintdlg::SetupWindow() {
    TDialog::SetupWindow();
    CheckDlgButton(ids::id_allesDrucken, 1);
}

// The choices form one group, so one report at most. "aktiver Datensatz" prints the
// entry alone, "aktiver Datensatz incl. Memo" the entry followed by its memo.
void tprintdlg::Ok() {
    Report r = Report::none;
    if (IsDlgButtonChecked(ids::id_allesDrucken) == 1)
        r = Report::gesamt;
    else if (IsDlgButtonChecked(ids::id_aktiverDs) == 1)
        r = Report::aktiverDs;
    else if (IsDlgButtonChecked(ids::id_aktiverDsMemo) == 1)
        r = Report::aktiverDsMemo;
    else if (IsDlgButtonChecked(ids::id_SucheDrucken) == 1)
        r = Report::suche;
    const bool single = r == Report::aktiverDs || r == Report::aktiverDsMemo;
    if (single && catalogue.flag.pAktiver_Datensatz == nullptr) {
        // A catalogue without records has no current one; the user is told why nothing
        // comes out of the printer (or into the preview).
        platform::MessageBox(this,
                             chosen ? "Es ist kein Datensatz ausgew\xE4hlt. Es gibt nichts "
                                      "anzuzeigen."
                                    : "Es ist kein Datensatz ausgew\xE4hlt. Es wurde nichts "
                                      "gedruckt.",
                             "Drucken", platform::MB_ICONSTOP | platform::MB_OK);
        if (chosen) *chosen = Report::none;
        EndDlg(ids::id_Ok);
        return;
    }
    if (chosen)
        *chosen = r;
    else
        report(this, printReport(r, catalogue, memos));
    EndDlg(ids::id_Ok);
}

}  // namespace print
