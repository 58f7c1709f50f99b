#include "memo/memodlg.h"
#include "ui/litdlg.h"

namespace ui {

void tlitdlg::memo() {
    platform::Application->ExecDialog(new memo::tMemodlg(this, litrec));
}

}  // namespace ui
