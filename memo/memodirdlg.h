// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The memo-directory prompt: asks for the directory of the catalogue's memos and
// creates it.

#include "platform/platform.h"

namespace memo {

// The most characters the prompt takes for a directory.
constexpr int maxMemoDirInput = 50;

class tMemodirDlg : public platform::TDialog {
  public:
    explicit tMemodirDlg(platform::TWindow* eltern);
    void SetupWindow() override;
    void Ok() override;
};

}  // namespace memo
