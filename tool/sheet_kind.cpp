// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/sheet_kind.h"

#include <algorithm>
#include <string_view>

namespace tool {

namespace {

// No character outside ASCII has a lower case among the letters of these endings, so
// comparing ASCII without regard to case is comparing the lowered name.
bool endsWithLowered(std::string_view name, std::string_view ending) {
    return name.size() >= ending.size() &&
           std::equal(ending.begin(), ending.end(), name.end() - ending.size(), [](char e, char c) {
               return e == (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
           });
}

}  // namespace

std::optional<SheetKind> sheetKindOf(const std::string& path) {
    if (endsWithLowered(path, ".ods")) return SheetKind::ods;
    if (endsWithLowered(path, ".xlsx")) return SheetKind::xlsx;
    return std::nullopt;
}

}  // namespace tool
