// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/sortdlg.h"

#include "model/litrec.h"
#include "resources/ids.h"

namespace search {

using namespace ids;

tsortdlg::tsortdlg(platform::TWindow* eltern, model::flagrec& flag)
    : TDialog(eltern, "Sortierung"), flag(flag) {}

void tsortdlg::SetupWindow() {
    TDialog::SetupWindow();
    // Only 1 shows "Titel": any other key, also one the sort treats as the title, shows
    // "Autor".
    if (flag.sortkriterium == model::Sortkriterium::Titel) {
        CheckDlgButton(id_sortautor, 0);
        CheckDlgButton(id_sortTitel, 1);
    } else {
        CheckDlgButton(id_sortTitel, 0);
        CheckDlgButton(id_sortautor, 1);
    }
    // sortabwaerts set lists the smallest key at the top, which a reader calls
    // ascending: the label says what the list shows. The stored value keeps its meaning.
    if (flag.sortabwaerts) {
        CheckDlgButton(id_sortaufwaerts, 1);
        CheckDlgButton(id_sortabwaerts, 0);
    } else {
        CheckDlgButton(id_sortabwaerts, 1);
        CheckDlgButton(id_sortaufwaerts, 0);
    }
}

void tsortdlg::Ok() {
    flag.sortabwaerts = IsDlgButtonChecked(id_sortaufwaerts) != 0;
    flag.sortkriterium = IsDlgButtonChecked(id_sortautor) != 0 ? model::Sortkriterium::Name
                                                               : model::Sortkriterium::Titel;
    EndDlg(id_Ok);
}

}  // namespace search
