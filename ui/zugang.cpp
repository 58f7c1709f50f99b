// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/zugang.h"

#include <cstring>

#include "resources/ids.h"
#include "storage/password.h"
#include "ui/text.h"

namespace ui {

void WipePassword::operator()(model::Titelarray* p) const {
    storage::wipe(*p);
    std::default_delete<model::Titelarray>()(p);
}

PasswordBuffer newPasswordBuffer(const model::Titelarray& from) {
    return PasswordBuffer(std::make_unique<model::Titelarray>(from).release());
}

tzugangsdlg::tzugangsdlg(platform::TWindow* eltern, model::pTitelArray filepasswort,
                         PasswortSet Ziel)
    : TDialog(eltern, "Zugang"),
      EingabePasswort(newPasswordBuffer()),
      DateiPasswort(filepasswort),
      Ausfuehrung(Ziel),
      plain_(filepasswort) {}

tzugangsdlg::~tzugangsdlg() {
    finish();
}

void tzugangsdlg::finish() {
    plain_.close();
    EingabePasswort.reset();
}

void tzugangsdlg::SetupWindow() {
    TDialog::SetupWindow();
    SendDlgItemMessage(ids::id_Passwort, platform::EM_LIMITTEXT, limit(), 0);
    SendDlgItemMessage(ids::id_Passwort, platform::EM_SETPASSWORDCHAR, '*', 0);
}

int tzugangsdlg::limit() const {
    return Ausfuehrung == Vergleich ? maxStoredPassword : maxPassword;
}

void tzugangsdlg::Ok() {
    GetDlgItemText(ids::id_Passwort, EingabePasswort->data(), limit() + 1);
    if (Ausfuehrung == Vergleich) {
        if (!storage::samePassword(model::text(*EingabePasswort), *DateiPasswort)) {
            platform::MessageBox(this, "Passwort stimmt nicht!", "Fehler",
                                 platform::MB_ICONSTOP | platform::MB_OK);
            return;
        }
    } else {
        // The typed text replaces the old one. The rest of the buffer is cleared: the
        // scramble stops at the first NUL, so the end of a longer old password would
        // otherwise stay readable behind the new one and be saved with it.
        std::string_view fresh = model::text(*EingabePasswort);
        std::memcpy(DateiPasswort->data(), fresh.data(), fresh.size());
        storage::wipe(DateiPasswort->data() + fresh.size(), DateiPasswort->size() - fresh.size());
    }
    EndDlg(ids::id_Ok);
    finish();
}

void tzugangsdlg::Cancel() {
    EndDlg(ids::id_Cancel);
    finish();
}

}  // namespace ui
