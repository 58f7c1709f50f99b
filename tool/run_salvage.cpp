// SPDX-License-Identifier: GPL-3.0-or-later
// salvage: every record of a damaged catalogue that can be read, into a new file.

#include <cstdio>

#include "storage/catalogue_file.h"
#include "storage/messages.h"
#include "storage/password.h"
#include "tool/cli.h"
#include "tool/salvage.h"

namespace cli {

int runSalvage(const Args& a) {
    using storage::Fehlerauswertung;
    const std::string& file = a.files[0];
    const std::string& newFile = a.files[1];
    if (storage::datei_vorhanden(a.paths[1]))
        return fail(fileError, newFile + ": " + Fehlerauswertung(storage::fileExists));

    model::Catalogue catalogue;
    const tool::Salvaged s =
        tool::salvageRecords(catalogue, a.paths[0], {.keepAll = a.isSet("keep-all")});
    if (s.code != storage::ok) return fail(fileError, file + ": " + Fehlerauswertung(s.code));

    // A password record that cannot be trusted gives no password: NEWFILE gets a new
    // one, asked as import asks for it.
    model::Titelarray passwort{};
    const bool askPassword = !s.passwordUsable();
    if (askPassword) {
        if (!s.passwordRecord)
            warn("Der Passwortsatz von " + file + " lässt sich nicht lesen; " + newFile +
                 " bekommt ein neues Passwort.");
        else
            warn("Der Passwortsatz von " + file + " ist beschädigt; " + newFile +
                 " bekommt ein neues Passwort.");
        if (const int status = newPassword(a, passwort); status != success) return status;
    }
    const storage::Code code =
        tool::saveSalvaged(catalogue, s, a.paths[1], askPassword ? &passwort : nullptr);
    storage::wipe(passwort);
    if (code != storage::ok) return fail(fileError, newFile + ": " + Fehlerauswertung(code));
    std::fputs(tool::salvageReport(s, newFile, askPassword).c_str(), stdout);
    return success;
}

}  // namespace cli
