// SPDX-License-Identifier: GPL-3.0-or-later
#include <memory>

#include "memo/memodlg.h"
#include "resources/ids.h"
#include "ui/litdlg.h"

namespace ui {

void tlitdlg::memo() {
    // The callback runs only if the memo dialog ended with id_Ok. It may be unset, and calling an
    // empty std::function would throw.
    if (platform::Application->ExecDialog(std::make_unique<memo::tMemodlg>(this, memos, litrec)) ==
            ids::id_Ok &&
        memoStored)
        memoStored();
}

}  // namespace ui
