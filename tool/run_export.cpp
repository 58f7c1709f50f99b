// SPDX-License-Identifier: GPL-3.0-or-later
// export and info: the open catalogue as CSV, and its settings.

#include "storage/catalogue_file.h"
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
    if (status = unlockCatalogue(a, w); status != success) return status;
    // The records go out as they are read: the list is never built.
    storage::RecordFile file;
    if (const storage::Code code = storage::openRecords(file, a.paths[0]); code != storage::ok)
        return openFailed(a.files[0], code, true);
    return writeCsv(a, w.memos, *format, tool::recordsOf(file));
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
