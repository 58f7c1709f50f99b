// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/table_import.h"

#include "tool/spreadsheet.h"

namespace tool {

SheetSource::SheetSource(const std::vector<std::vector<QString>>& rows) {
    rows_.reserve(rows.size());
    for (const auto& r : rows) {
        std::vector<std::string> cells;
        for (const QString& c : r) cells.push_back(c.toStdString());
        rows_.push_back(std::move(cells));
    }
}

bool SheetSource::next(CsvRow& row) {
    if (next_ >= rows_.size()) return false;
    const std::vector<std::string>& cells = rows_[next_++];
    row.line = next_;
    row.error.clear();
    row.errorField = 0;
    row.fields.assign(cells.begin(), cells.end());
    // A row of nothing but empty cells reads as a row of as many empty fields.
    if (row.fields.empty()) row.fields.emplace_back();
    return true;
}

std::optional<ImportPlan> planTable(const std::string& path, ImportOptions options,
                                    std::string& failure) {
    if (!sheetKindOf(path)) return planCsvFile(path, options, failure);
    // A spreadsheet: its first sheet, cell by cell.
    const Sheet sheet = readSheet(path);
    if (!sheet.error.empty()) {
        failure = sheet.error;
        return std::nullopt;
    }
    SheetSource rows(sheet.rows);
    return planImport(rows, options);
}

}  // namespace tool
