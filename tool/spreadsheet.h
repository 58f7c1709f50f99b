// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Spreadsheet files, OpenDocument (.ods) and Office Open XML (.xlsx): written with
// every cell a text cell, so that Calc and Excel keep "0306406152", "001" and
// "01.02.03" as they are typed, and read back from their first sheet.

#include <QString>
#include <string>
#include <vector>

#include "tool/sheet_kind.h"

namespace tool {

using SheetRows = std::vector<std::vector<QString>>;

// The whole file of a sheet of rows: every cell a text cell, the first row bold and
// frozen, so that it stays in view while the rows scroll.
QByteArray sheetFile(SheetKind kind, const SheetRows& rows);

struct Sheet {
    SheetRows rows;     // the first sheet, row by row; a row as long as its last cell
    std::string error;  // German, UTF-8; set when the file is no spreadsheet of its kind
};

// The first sheet of an .ods or .xlsx file (told by its content, not its name). Text
// cells give their text (line breaks, tabs and runs of blanks as they are); number
// cells the number as stored, without the sheet's display format (306406152, 1E5);
// date cells the date as JJJJ-MM-TT. Empty rows and columns at the end are dropped.
Sheet readSheet(const std::string& path);

}  // namespace tool
