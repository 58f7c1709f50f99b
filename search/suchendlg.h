// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The search dialog: collects the criteria and runs the search on OK.

#include "model/catalogue.h"
#include "platform/platform.h"

namespace search {

class tSuchenDlg : public platform::TDialog {
  public:
    // OK replaces the hit list of catalogue.
    tSuchenDlg(platform::TWindow* eltern, model::Catalogue& catalogue);
    void SetupWindow() override;
    void Ok() override;

  private:
    model::Catalogue& catalogue;
};

}  // namespace search
