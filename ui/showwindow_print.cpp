// SPDX-License-Identifier: GPL-3.0-or-later
// The print command of the catalogue window and the print preview.
#include <memory>

#include "print/printdlg.h"
#include "resources/ids.h"
#include "ui/showwindow.h"

namespace ui {

// Printing changes nothing: no repaint, and the catalogue does not count as changed.
void tShowWindow::datensatz_drucken() {
    platform::Application->ExecDialog(std::make_unique<print::tprintdlg>(this, catalogue, memos));
}

// The report is picked in the print dialog as for printing, and shown page by page on
// the chosen printer's paper; printing from the view prints it there.
void tShowWindow::seitenansicht() {
    print::Report chosen = print::Report::none;
    if (platform::Application->ExecDialog(
            std::make_unique<print::tprintdlg>(this, catalogue, memos, &chosen)) != ids::id_Ok ||
        chosen == print::Report::none)
        return;
    platform::PrintPreview(this, [this, chosen] { print::printReport(chosen, catalogue, memos); });
}

}  // namespace ui
