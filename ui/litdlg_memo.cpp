// SPDX-License-Identifier: GPL-3.0-or-later
#include <memory>

#include "memo/memodlg.h"
#include "ui/litdlg.h"

namespace ui {

void tlitdlg::memo() {
    platform::Application->ExecDialog(std::make_unique<memo::tMemodlg>(this, memos, litrec));
}

}  // namespace ui
