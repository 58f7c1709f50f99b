// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record entry dialog: shows one record, checks the input and on OK writes it
// back into the record and puts the record at its sorted place in the record list.

#include <functional>

#include "memo/memofile.h"
#include "model/catalogue.h"
#include "platform/platform.h"

namespace ui {

class tlitdlg : public platform::TDialog {
  public:
    // alitrec is a blank new record or a record of catalogue's list; the dialog does
    // not own it. memos are the catalogue's memo files.
    tlitdlg(platform::TWindow* eltern, model::Catalogue& catalogue, memo::MemoFiles& memos,
            model::plitrec alitrec);
    void SetupWindow() override;
    void Ok() override;
    // True for an empty text or one of the form DD.MM.YY (digits and points only; the
    // values are not tested); otherwise tells the user and yields false.
    bool check_datum(model::Abgdatumarray datum);
    // The "Memo" button: edits the memo of the record; the fields stay as they are.
    void memo();
    // Called when the Memo button has stored a memo in its file (nothing takes that
    // back, not even Abbruch of this dialog).
    std::function<void()> memoStored;

    model::Catalogue& catalogue;
    memo::MemoFiles& memos;
    model::plitrec litrec;
};

}  // namespace ui
