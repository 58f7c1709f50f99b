// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/suchendlg.h"

#include "resources/ids.h"
#include "search/suchen.h"

namespace search {

using namespace ids;
using platform::EM_LIMITTEXT;

tSuchenDlg::tSuchenDlg(platform::TWindow* eltern, model::Catalogue& catalogue)
    : TDialog(eltern, "Suchen"), catalogue(catalogue) {}

void tSuchenDlg::SetupWindow() {
    TDialog::SetupWindow();
    SendDlgItemMessage(id_suchTitel, EM_LIMITTEXT, 50, 0);
    SendDlgItemMessage(id_suchautor, EM_LIMITTEXT, 50, 0);
    SendDlgItemMessage(id_suchAbgdatum, EM_LIMITTEXT, 8, 0);
    SendDlgItemMessage(id_suchdiskriptor1, EM_LIMITTEXT, 30, 0);
    SendDlgItemMessage(id_suchdiskriptor2, EM_LIMITTEXT, 30, 0);
    CheckDlgButton(id_und, 1);
}

void tSuchenDlg::Ok() {
    model::Titelarray titel{};
    model::Namearray name{};
    suchdiskriptorarray disk;
    model::Abgdatumarray datum{};
    GetDlgItemText(id_suchTitel, titel.data(), 51);
    GetDlgItemText(id_suchautor, name.data(), 51);
    GetDlgItemText(id_suchdiskriptor1, disk[1].data(), 31);
    GetDlgItemText(id_suchdiskriptor2, disk[2].data(), 31);
    GetDlgItemText(id_suchAbgdatum, datum.data(), 9);
    const std::int32_t number = dateNumber(datum);
    const std::uint16_t schluessel = IsDlgButtonChecked(id_und) == 1 ? allCriteria : anyCriterion;
    Suchen(catalogue, name, titel, disk, number, schluessel);
    EndDlg(id_Ok);
}

}  // namespace search
