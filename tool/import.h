// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A new catalogue from CSV with the export's header: every row is checked before
// anything is made, and every fault is named by its line and column.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tool {

struct ImportPlan {
    std::vector<std::string> errors;    // "Zeile 3, Spalte Titel: ..." (UTF-8)
    std::vector<std::string> warnings;  // the same, for what is taken all the same
    bool hasMemoColumn = false;
    std::size_t records = 0;
    // The memo counter: the largest Memo-Nr, or with numberMemos the last new number.
    std::uint16_t maxMemoZahl = 0;
    // With numberMemos: the memo texts (Windows-1252) by their new numbers 1, 2, ...
    std::vector<std::pair<std::uint16_t, std::string>> memos;
};

// Checks every row of the CSV (a byte order mark is allowed) and, while no row is at
// fault, appends its record to the record list, in the order of the rows. Without
// numberMemos each record keeps the Memo-Nr of its row (0 when there is no such
// column); with it, the rows with memo text get the numbers 1, 2, ... in order and
// the others 0. When errors is not empty the caller releases the records.
ImportPlan planImport(std::string_view csv, bool numberMemos);

}  // namespace tool
