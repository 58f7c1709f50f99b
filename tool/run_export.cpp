// SPDX-License-Identifier: GPL-3.0-or-later
// export and info: the open catalogue as CSV, and its settings.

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
    Workspace w;
    if (status = openCatalogue(a, w); status != success) return status;
    return writeCsv(a, w.memos, *format, [&w](const auto& row) {
        for (model::plitrec p = w.catalogue.anfang; p != nullptr; p = p->next)
            if (!row(*p)) return;
    });
}

int runInfo(const Args& a) {
    Workspace w;
    if (const int s = openCatalogue(a, w); s != success) return s;
    tool::Output out;
    out.open({});
    out.write(tool::infoText(w.memos));
    if (const storage::Code code = out.finish(); code != storage::ok)
        return fail(fileError, storage::Fehlerauswertung(code));
    return success;
}

}  // namespace cli
