// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A table of books read for import whatever its kind: CSV or TSV (import.h), or the
// first sheet of a spreadsheet.

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "tool/import.h"

namespace tool {

// The rows of a sheet (readSheet), the first one its header.
class SheetSource : public RowSource {
  public:
    explicit SheetSource(const std::vector<std::vector<QString>>& rows);
    bool next(CsvRow& row) override;

  private:
    std::vector<std::vector<std::string>> rows_;
    std::size_t next_ = 0;
};

// The table in the file at path, planned as planImport plans it: a spreadsheet by the
// ending of its name (.ods, .xlsx), any other file as CSV or TSV. Nothing when the
// file cannot be read, with the reason (German, UTF-8) in failure.
std::optional<ImportPlan> planTable(const std::string& path, ImportOptions options,
                                    std::string& failure);

}  // namespace tool
