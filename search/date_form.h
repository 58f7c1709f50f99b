// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The form of a return date that the search reads as a date.

#include <string_view>

namespace search {

// True when the first eight characters are DD.MM.YY: two digits each for day, month
// and year, separated by points. What follows them is not looked at.
inline bool hasDateForm(std::string_view date) {
    auto digit = [&](std::size_t i) { return date[i] >= '0' && date[i] <= '9'; };
    return date.size() >= 8 && digit(0) && digit(1) && date[2] == '.' && digit(3) && digit(4) &&
           date[5] == '.' && digit(6) && digit(7);
}

}  // namespace search
