// SPDX-License-Identifier: GPL-3.0-or-later
#include "memo/memodirdlg.h"

#include "memo/memofile.h"
#include "model/litrec.h"
#include "resources/ids.h"

namespace memo {

tMemodirDlg::tMemodirDlg(platform::TWindow* eltern, MemoFiles& memos)
    : TDialog(eltern, "MEMODIR"), memos(memos) {}

void tMemodirDlg::SetupWindow() {
    TDialog::SetupWindow();
    // No more than OK takes, so that what is created is the directory that was typed
    // and not a cut one beside it.
    SendDlgItemMessage(ids::id_memodir, platform::EM_LIMITTEXT, maxMemoDirInput, 0);
    SetDlgItemText(ids::id_memodir, model::text(memos.catalogue().memodir));
}

void tMemodirDlg::Ok() {
    // Cleared first: the whole array is stored with the catalogue, and nothing of
    // a longer earlier directory should stay behind the new one's NUL.
    model::Verlagarray& memodir = memos.catalogue().memodir;
    memodir.fill('\0');
    GetDlgItemText(ids::id_memodir, memodir.data(), maxMemoDirInput + 1);
    // An existing directory is fine; one that cannot be made shows up when the
    // memo file is created in it.
    memos.Memodir_anlegen();
    EndDlg(ids::id_Ok);
}

}  // namespace memo
