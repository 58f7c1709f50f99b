// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The search dialog: collects the criteria and runs the search on OK.

#include "platform/platform.h"

namespace search {

class tSuchenDlg : public platform::TDialog {
  public:
    explicit tSuchenDlg(platform::TWindow* eltern);
    void SetupWindow() override;
    void Ok() override;
};

}  // namespace search
