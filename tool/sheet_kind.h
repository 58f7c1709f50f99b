// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two spreadsheet formats the tool reads and writes, told by a file's name.

#include <optional>
#include <string>

namespace tool {

enum class SheetKind { ods, xlsx };

// The kind a file name asks for by its extension (in any letter case).
std::optional<SheetKind> sheetKindOf(const std::string& path);

}  // namespace tool
