#pragma once
// The form of a return date that the search reads as a date.

#include <string_view>

namespace search {

// True when the first eight characters are DD.MM.YY: two digits each for day, month
// and year, separated by points. What follows them is not looked at.
inline bool hasDateForm(std::string_view datum) {
    auto ziffer = [&](std::size_t i) { return datum[i] >= '0' && datum[i] <= '9'; };
    return datum.size() >= 8 && ziffer(0) && ziffer(1) && datum[2] == '.' && ziffer(3) &&
           ziffer(4) && datum[5] == '.' && ziffer(6) && ziffer(7);
}

}  // namespace search
