// SPDX-License-Identifier: GPL-3.0-or-later
// salvage: every record of a damaged catalogue that can be read, into a new file.

#include <cstdio>

#include "storage/catalogue_file.h"
#include "storage/messages.h"
#include "tool/cli.h"
#include "tool/salvage.h"

namespace cli {

int runSalvage(const Args& a) {
    using storage::Fehlerauswertung;
    const std::string& file = a.files[0];
    const std::string& newFile = a.files[1];
    if (storage::datei_vorhanden(a.paths[1]))
        return fail(fileError, newFile + ": " + Fehlerauswertung(storage::fileExists));

    const tool::Salvaged s = tool::salvageRecords(a.paths[0]);
    if (s.code != storage::ok) return fail(fileError, file + ": " + Fehlerauswertung(s.code));

    const storage::Code code = tool::saveSalvaged(s, a.paths[1]);
    if (code != storage::ok) return fail(fileError, newFile + ": " + Fehlerauswertung(code));
    std::fputs(tool::salvageReport(s, newFile).c_str(), stdout);
    return success;
}

}  // namespace cli
