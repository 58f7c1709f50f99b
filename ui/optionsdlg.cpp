// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/optionsdlg.h"

#include <array>

#include "resources/ids.h"
#include "storage/password.h"
#include "ui/zugang.h"

namespace ui {

namespace {

// The memo directory field may be typed longer than is kept; OK takes the first 50.
constexpr int memoDirFieldLimit = 67;

}  // namespace

tOptionsDlg::tOptionsDlg(platform::TWindow* eltern, model::Catalogue& catalogue,
                         model::pTitelArray UebergPasswort)
    : TDialog(eltern, "Option"),
      catalogue(catalogue),
      pPasswort(UebergPasswort),
      plain_(UebergPasswort) {}

void tOptionsDlg::SetupWindow() {
    TDialog::SetupWindow();
    SendDlgItemMessage(ids::id_Memoverzeichnis, platform::EM_LIMITTEXT, memoDirFieldLimit, 0);
    // The same limit as in the password dialog, so that every password set here can
    // be typed there, and nothing typed here is cut on OK.
    SendDlgItemMessage(ids::id_Passwort_Aendern, platform::EM_LIMITTEXT, maxPassword, 0);
    SetDlgItemText(ids::id_Memoverzeichnis, model::text(catalogue.memodir));
    SetDlgItemText(ids::id_Passwort_Aendern, model::text(*pPasswort));
    SendDlgItemMessage(ids::id_Passwort_Aendern, platform::EM_SETPASSWORDCHAR, '*', 0);
}

void tOptionsDlg::Ok() {
    // Both fields are cleared first: a shorter new text must not leave the end of the
    // old one behind its NUL, where the scramble would not reach the old password and
    // the next save would write it to the file.
    // A text left as it was stays whole, also one that fills the stored field to its
    // last byte (one more than OK takes of a typed one).
    bool changed = false;
    std::array<char, memoDirFieldLimit + 1> input{};
    GetDlgItemText(ids::id_Memoverzeichnis, input.data(), static_cast<int>(input.size()));
    if (model::text(input) != model::text(catalogue.memodir)) {
        catalogue.memodir.fill('\0');
        GetDlgItemText(ids::id_Memoverzeichnis, catalogue.memodir.data(), model::maxVerlag);
        changed = true;
    }
    model::Titelarray passwort{};
    GetDlgItemText(ids::id_Passwort_Aendern, passwort.data(), static_cast<int>(passwort.size()));
    if (model::text(passwort) != model::text(*pPasswort)) {
        storage::wipe(*pPasswort);
        GetDlgItemText(ids::id_Passwort_Aendern, pPasswort->data(), maxPassword + 1);
        changed = true;
    }
    storage::wipe(passwort);
    EndDlg(ids::id_Ok);
    plain_.close();
    // New settings count as a change like any other, so that closing asks to save them.
    if (changed) catalogue.markChanged();
}

void tOptionsDlg::Cancel() {
    EndDlg(ids::id_Cancel);
    plain_.close();
}

}  // namespace ui
