// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The print dialog: the user picks one report; OK prints it.

#include "memo/memofile.h"
#include "model/catalogue.h"
#include "platform/platform.h"

namespace print {

class tprintdlg : public platform::TDialog {
  public:
    // Prints from catalogue, the memos from its memo files.
    tprintdlg(platform::TWindow* eltern, model::Catalogue& catalogue, memo::MemoFiles& memos);
    void SetupWindow() override;
    void Ok() override;

  private:
    model::Catalogue& catalogue;
    memo::MemoFiles& memos;
};

}  // namespace print
