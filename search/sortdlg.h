// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sort dialog: the key (title or author) and the direction of the list.

#include "platform/platform.h"

namespace search {

class tsortdlg : public platform::TDialog {
  public:
    explicit tsortdlg(platform::TWindow* eltern);
    void SetupWindow() override;
    void Ok() override;
};

}  // namespace search
