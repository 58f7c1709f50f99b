// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The print dialog: the user picks one report; OK prints it, or, for the print preview,
// only names it.

#include "memo/memofile.h"
#include "model/catalogue.h"
#include "platform/platform.h"
#include "print/berichte.h"

namespace print {

// The reports the dialog offers.
enum class Report { none, gesamt, suche, aktiverDs, aktiverDsMemo };

// Prints the report from catalogue, the memos from its memo files; the active entry's
// reports need a current record.
Outcome printReport(Report r, model::Catalogue& catalogue, memo::MemoFiles& memos);

class tprintdlg : public platform::TDialog {
  public:
    // Prints from catalogue, the memos from its memo files. With chosen set, OK prints
    // nothing and leaves the report picked there (none when there is nothing to show).
    tprintdlg(platform::TWindow* eltern, model::Catalogue& catalogue, memo::MemoFiles& memos,
              Report* chosen = nullptr);
    void SetupWindow() override;
    void Ok() override;

  private:
    model::Catalogue& catalogue;
    memo::MemoFiles& memos;
    Report* chosen;
};

}  // namespace print
