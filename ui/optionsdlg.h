// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options dialog: the memo directory and the password of the open catalogue.
// Both take effect in memory on OK and reach the file with the next save; an OK
// that changed either makes the catalogue count as changed.

#include "model/catalogue.h"
#include "platform/platform.h"
#include "ui/plainpassword.h"

namespace ui {

class tOptionsDlg : public platform::TDialog {
  public:
    // UebergPasswort: the catalogue window's scrambled password buffer; the window
    // keeps it. It is plain while the dialog lives and scrambled again afterwards.
    tOptionsDlg(platform::TWindow* eltern, model::Catalogue& catalogue,
                model::pTitelArray UebergPasswort);

    void SetupWindow() override;
    void Ok() override;
    void Cancel() override;

  private:
    model::Catalogue& catalogue;
    model::pTitelArray pPasswort;
    PlainPassword plain_;
};

}  // namespace ui
