// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The catalogue written out as a spreadsheet (.ods, .xlsx) of text cells, with the
// export's header and one row per record.

#include <string>

#include "tool/sheet_kind.h"
#include "tool/table_export.h"

namespace tool {

// The header and a row for each record as a spreadsheet of text cells, saved whole to
// path or not at all; the Memo column with withMemos.
storage::Code writeSheet(const std::string& path, SheetKind kind, bool withMemos,
                         const EachRecord& each, const MemoOf& memo);

}  // namespace tool
