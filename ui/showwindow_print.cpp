// SPDX-License-Identifier: GPL-3.0-or-later
// The print command of the catalogue window.
#include <memory>

#include "print/printdlg.h"
#include "ui/showwindow.h"

namespace ui {

// Printing changes nothing: no repaint, and the catalogue does not count as changed.
void tShowWindow::datensatz_drucken() {
    platform::Application->ExecDialog(std::make_unique<print::tprintdlg>(this, catalogue, memos));
}

}  // namespace ui
