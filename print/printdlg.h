// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The print dialog: the user picks one report; OK prints it.

#include "platform/platform.h"

namespace print {

class tprintdlg : public platform::TDialog {
  public:
    explicit tprintdlg(platform::TWindow* eltern);
    void SetupWindow() override;
    void Ok() override;
};

}  // namespace print
