// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The password dialog: compare mode insists on the stored password, input mode sets
// a new one. It works on the caller's buffer, which is scrambled before and after
// the dialog and plain only while the dialog runs.

#include <cstdint>

#include "model/litrec.h"
#include "platform/platform.h"
#include "ui/plainpassword.h"

namespace ui {

enum PasswortSet : std::uint8_t { Eingabe = 0, Vergleich = 1 };

// The most characters a new password may have, wherever it is set.
constexpr int maxPassword = 50;
// The most a stored password can have: the whole room of the file's field. Files made
// elsewhere may hold one that long, and it must still be possible to type it.
constexpr int maxStoredPassword = 51;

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

    model::pTitelArray EingabePasswort;
    model::pTitelArray DateiPasswort;
    PasswortSet Ausfuehrung;
    PlainPassword plain_;  // the caller's buffer, plain while the dialog runs
};

// Overwrites a password buffer, then releases it.
void releasePassword(model::pTitelArray& p);

}  // namespace ui
