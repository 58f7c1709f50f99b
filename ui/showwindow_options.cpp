// SPDX-License-Identifier: GPL-3.0-or-later
// The options command of the catalogue window.
#include <memory>

#include "ui/optionsdlg.h"
#include "ui/showwindow.h"

namespace ui {

// The dialog changes the memo directory and the password buffer in place; the window
// has nothing more to do, whichever way it ended.
void tShowWindow::options() {
    platform::Application->ExecDialog(
        std::make_unique<tOptionsDlg>(this, catalogue, pPasswort.get()));
}

}  // namespace ui
