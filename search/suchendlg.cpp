// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/suchendlg.h"

#include "resources/ids.h"
#include "search/suchen.h"

namespace search {

using namespace ids;
using platform::EM_LIMITTEXT;

// The catalogue is held by reference, so it must outlive the dialog.
tSuchenDlg::tSuchenDlg(platform::TWindow* eltern, model::Catalogue& catalogue)
    : TDialog(eltern, "Suchen"), catalogue(catalogue) {}

void tSuchenDlg::SetupWindow() {
    TDialog::SetupWindow();
    // Each field takes what the record field it is looked for in holds, less the
    // NUL; the date its eight characters DD.MM.YY.
    SendDlgItemMessage(id_suchTitel, EM_LIMITTEXT, model::maxTitel - 1, 0);
    SendDlgItemMessage(id_suchautor, EM_LIMITTEXT, model::maxName - 1, 0);
    SendDlgItemMessage(id_suchAbgdatum, EM_LIMITTEXT, model::maxAbgabeDatum - 1, 0);
    SendDlgItemMessage(id_suchdiskriptor1, EM_LIMITTEXT, model::maxDiskriptor - 1, 0);
    SendDlgItemMessage(id_suchdiskriptor2, EM_LIMITTEXT, model::maxDiskriptor - 1, 0);
    // Starts with the AND combination, which Ok reads back from this same button.
    CheckDlgButton(id_und, 1);
}

// With every field left empty the search still runs: it finds nothing under either key, but the
// previous hit list is gone.
void tSuchenDlg::Ok() {
    model::Titelarray titel{};
    model::Namearray name{};
    suchdiskriptorarray disk;
    model::Abgdatumarray datum{};
    GetDlgItemText(id_suchTitel, titel.data(), model::maxTitel);
    GetDlgItemText(id_suchautor, name.data(), model::maxName);
    // The descriptor queries are indexed from 1; index 0 would throw from at().
    GetDlgItemText(id_suchdiskriptor1, disk[1].data(), model::maxDiskriptor);
    GetDlgItemText(id_suchdiskriptor2, disk[2].data(), model::maxDiskriptor);
    GetDlgItemText(id_suchAbgdatum, datum.data(), model::maxAbgabeDatum);
    // 24.12.99 becomes 991224; an empty or unconvertible date becomes 0, which the search takes as
    // no date given.
    const std::int32_t number = dateNumber(datum);
    const SearchKey schluessel = IsDlgButtonChecked(id_und) == 1 ? allCriteria : anyCriterion;
    // Runs before the dialog ends, so the hit list is complete when it closes.
    Suchen(catalogue, name, titel, disk, number, schluessel);
    EndDlg(id_Ok);
}

}  // namespace search
