// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The memo-directory prompt: asks for the directory of the catalogue's memos and
// creates it.

#include "memo/memofile.h"
#include "platform/platform.h"

namespace memo {

// The most characters the prompt takes for a directory.
constexpr int maxMemoDirInput = 50;

class tMemodirDlg : public platform::TDialog {
  public:
    // Sets the memodir of the catalogue whose memo files memos are.
    tMemodirDlg(platform::TWindow* eltern, MemoFiles& memos);
    void SetupWindow() override;
    void Ok() override;

  private:
    MemoFiles& memos;
};

}  // namespace memo
