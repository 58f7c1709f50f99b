// SPDX-License-Identifier: GPL-3.0-or-later
// What the catalogue window tells a screen reader: one row per shown record with its
// title, surname and publisher, and which row is the current record.

#include "ui/showwindow.h"

namespace ui {

long tShowWindow::accessibleRowCount() {
    if (!catalogue.flag.Fileopen) return 0;
    return static_cast<long>(rows().size());
}

std::vector<platform::Text> tShowWindow::accessibleRow(long k) {
    if (!catalogue.flag.Fileopen || k < 0) return {};
    const std::vector<model::plitrec>& z = rows();
    if (static_cast<std::size_t>(k) >= z.size()) return {};
    const model::plitrec record = z[static_cast<std::size_t>(k)];
    return {std::string(model::text(record->Titel)), std::string(model::text(record->Name)),
            std::string(model::text(record->Verlag))};
}

long tShowWindow::accessibleCurrentRow() {
    if (!catalogue.flag.Fileopen || catalogue.flag.pAktiver_Datensatz == nullptr) return -1;
    return rowOf(catalogue.flag.pAktiver_Datensatz);
}

}  // namespace ui
