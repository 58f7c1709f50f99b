// SPDX-License-Identifier: GPL-3.0-or-later
// export and info: the open catalogue as CSV, and its settings.

#include "model/litrec.h"
#include "storage/messages.h"
#include "storage/record_file.h"
#include "tool/cli.h"
#include "tool/output.h"
#include "tool/reports.h"

namespace cli {

int runExport(const Args& a) {
    int status = success;
    const std::optional<tool::CsvFormat> format = csvFormat(a, status);
    if (!format) return status;
    if (status = refuseOutputOverCatalogue(a); status != success) return status;
    if (status = openCatalogue(a); status != success) return status;
    return writeCsv(a, *format, [](const auto& row) {
        for (model::plitrec p = model::anfang; p != nullptr; p = p->next)
            if (!row(*p)) return;
    });
}

int runInfo(const Args& a) {
    if (const int s = openCatalogue(a); s != success) return s;
    tool::Output out;
    out.open({});
    out.write(tool::infoText());
    if (const storage::Code code = out.finish(); code != storage::ok)
        return fail(fileError, storage::Fehlerauswertung(code));
    return success;
}

}  // namespace cli
