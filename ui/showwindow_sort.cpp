// SPDX-License-Identifier: GPL-3.0-or-later
// The sort command of the catalogue window.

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
    auto dlg = std::make_unique<search::tsortdlg>(this, catalogue.flag);
    if (platform::Application->ExecDialog(std::move(dlg)) != ids::id_Ok) return;
    lstsortieren();
    InvalidateRect(true);
}

}  // namespace ui
