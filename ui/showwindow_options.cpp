// The options command of the catalogue window.
#include "ui/optionsdlg.h"
#include "ui/showwindow.h"

namespace ui {

// The dialog changes the memo directory and the password buffer in place; the window
// has nothing more to do, whichever way it ended.
void tShowWindow::options() {
    platform::Application->ExecDialog(new tOptionsDlg(this, pPasswort));
}

}  // namespace ui
