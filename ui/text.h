// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own German texts are written in UTF-8 here and handed to the
// platform layer in Windows-1252, as every text that crosses it.

#include <string>
#include <string_view>

#include "model/cp1252.h"

namespace ui {

inline std::string cp(std::string_view utf8) {
    auto bytes = model::utf8ToCp1252(utf8);
    return bytes ? *bytes : std::string(utf8);
}

// A name from the system (UTF-8) in a message: what Windows-1252 cannot hold shows as '?'.
inline std::string displayable(std::string_view utf8) {
    if (auto bytes = model::utf8ToCp1252(utf8)) return *bytes;
    std::string out;
    for (char c : utf8) out += static_cast<unsigned char>(c) < 0x80 ? c : '?';
    return out;
}

}  // namespace ui
