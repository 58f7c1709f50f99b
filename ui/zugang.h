// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The password dialog: compare mode insists on the stored password, input mode sets
// a new one. It works on the caller's buffer, which is scrambled before and after
// the dialog and plain only while the dialog runs.

#include <cstdint>
#include <memory>

#include "model/litrec.h"
#include "platform/platform.h"
#include "storage/password.h"
#include "ui/plainpassword.h"

namespace ui {

enum PasswortSet : std::uint8_t { Eingabe = 0, Vergleich = 1 };

using storage::maxPassword;
// The most a stored password can have: the whole room of the file's field. Files made
// elsewhere may hold one that long, and it must still be possible to type it.
constexpr int maxStoredPassword = maxPassword + 1;

// Overwrites a password buffer before it is released.
struct WipePassword {
    void operator()(model::Titelarray* p) const;
};
// A password buffer with its one owner: wiped and released when that lets it go.
using PasswordBuffer = std::unique_ptr<model::Titelarray, WipePassword>;
// A new buffer holding from (by default all NULs).
PasswordBuffer newPasswordBuffer(const model::Titelarray& from = {});

class tzugangsdlg : public platform::TDialog {
  public:
    tzugangsdlg(platform::TWindow* eltern, model::pTitelArray filepasswort, PasswortSet Ziel);
    ~tzugangsdlg() override;

    void SetupWindow() override;
    void Ok() override;
    void Cancel() override;

  private:
    // Scrambles the caller's buffer again and releases the dialog's own buffer; runs
    // once, whichever way the dialog ends (or if it never ran).
    void finish();
    // Characters the field takes: a stored password may be one longer than a new one.
    int limit() const;

    PasswordBuffer EingabePasswort;
    model::pTitelArray DateiPasswort;  // the caller's
    PasswortSet Ausfuehrung;
    PlainPassword plain_;  // the caller's buffer, plain while the dialog runs
};

}  // namespace ui
