// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sort dialog: the key (title or author) and the direction of the list.

#include "model/litrec.h"
#include "platform/platform.h"

namespace search {

class tsortdlg : public platform::TDialog {
  public:
    // Shows and on OK sets the sort settings of the catalogue state flag.
    tsortdlg(platform::TWindow* eltern, model::flagrec& flag);
    void SetupWindow() override;
    void Ok() override;

  private:
    model::flagrec& flag;
};

}  // namespace search
