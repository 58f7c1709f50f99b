// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/sheet_export.h"

#include <QString>
#include <string_view>
#include <vector>

#include "model/cp1252.h"
#include "tool/csv_format.h"
#include "tool/spreadsheet.h"

namespace tool {

// Gathers the header and one row per record in memory, has them packed into the bytes of a
// spreadsheet and only then opens path, so a failed read leaves the output unopened. Field texts
// go from Windows-1252 to UTF-8 on the way. The number and memo columns follow the fields in
// header and rows alike, so both must change together.
storage::Code writeSheet(const std::string& path, SheetKind kind, bool withMemos,
                         const EachRecord& each, const MemoOf& memo) {
    SheetRows rows;
    std::vector<QString> header;
    for (std::string_view c : fieldColumns) header.push_back(QString::fromUtf8(c));
    header.push_back(QString::fromUtf8(memoNrColumn));
    if (withMemos) header.push_back(QString::fromUtf8(memoColumn));
    rows.push_back(std::move(header));
    const storage::Code read = each([&](const model::tlitrec& r) {
        std::vector<QString> row;
        for (std::string_view t : fieldTexts(r))
            row.push_back(QString::fromStdString(model::cp1252ToUtf8(t)));
        row.push_back(QString::number(r.nummer));
        if (withMemos) row.push_back(QString::fromStdString(memo(r)));
        rows.push_back(std::move(row));
        return true;
    });
    if (read != storage::ok) return read;
    const QByteArray bytes = sheetFile(kind, rows);
    // sheetFile answers with no bytes when the archive could not be built.
    if (bytes.isEmpty()) return storage::writeError;
    Output out;
    if (const storage::Code code = out.open(path); code != storage::ok) return code;
    out.write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return out.finish();
}

}  // namespace tool
