// SPDX-License-Identifier: GPL-3.0-or-later
// What the catalogue window tells a screen reader: one row per shown record with its
// title, surname and publisher, and which row is the current record.

#include "ui/showwindow.h"

namespace ui {

using model::flag;

long tShowWindow::accessibleRowCount() {
    if (flag == nullptr || !flag->Fileopen) return 0;
    return static_cast<long>(rows().size());
}

std::vector<platform::Text> tShowWindow::accessibleRow(long k) {
    if (flag == nullptr || !flag->Fileopen || k < 0) return {};
    const std::vector<model::plitrec>& z = rows();
    if (static_cast<std::size_t>(k) >= z.size()) return {};
    const model::plitrec record = z[static_cast<std::size_t>(k)];
    return {std::string(model::text(record->Titel)), std::string(model::text(record->Name)),
            std::string(model::text(record->Verlag))};
}

long tShowWindow::accessibleCurrentRow() {
    if (flag == nullptr || !flag->Fileopen || flag->pAktiver_Datensatz == nullptr) return -1;
    return rowOf(flag->pAktiver_Datensatz);
}

}  // namespace ui
