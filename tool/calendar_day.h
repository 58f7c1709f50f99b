// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A day of the calendar as overdue asks for it (--date TT.MM.JJJJ) and names it in its
// first line.

#include <optional>
#include <string>
#include <string_view>

namespace tool {

struct CalendarDay {
    int year = 1, month = 1, day = 1;  // the year before 1 is -1, as Qt counts
};

// Today in the local time zone.
CalendarDay today();

// The day written TT.MM.JJJJ: two digits for the day and the month, four for the year
// (with a '-' before them for a year before Christ), and a day that exists in the
// Gregorian calendar; nothing else.
std::optional<CalendarDay> dayFromText(std::string_view text);

// The day as TT.MM.JJJJ.
std::string dayText(const CalendarDay& d);

}  // namespace tool
