// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/calendar_day.h"

#include <cstdio>
#include <ctime>

namespace tool {

namespace {

// With the shift, year -1 is tested as 0 and is leap, and -5 as -4, leap too; 1900 is not, 2000
// is.
bool isLeap(int year) {
    if (year < 1) ++year;  // there is no year 0: 1 BC is leap as 0 would be
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Month must be 1 to 12, as it indexes the table unchecked.
int daysIn(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : days[month - 1];
}

// The number of the digits at text[at, at + n), or -1.
int digits(std::string_view text, std::size_t at, std::size_t n) {
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        v = v * 10 + (text[i] - '0');
    }
    return v;
}

}  // namespace

CalendarDay today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::optional<CalendarDay> dayFromText(std::string_view text) {
    // The sign moves the year one place on, hence 6 + bc below. The length is tested before
    // text[2] and text[5] are read.
    const bool bc = text.size() == 11 && text[6] == '-';
    if (text.size() != (bc ? 11u : 10u) || text[2] != '.' || text[5] != '.') return std::nullopt;
    CalendarDay d{digits(text, 6 + bc, 4), digits(text, 3, 2), digits(text, 0, 2)};
    if (d.year <= 0 || d.month < 1 || d.month > 12) return std::nullopt;
    // Negated before daysIn, so that 29.02.-0001 is found to exist.
    if (bc) d.year = -d.year;
    if (d.day < 1 || d.day > daysIn(d.year, d.month)) return std::nullopt;
    return d;
}

std::string dayText(const CalendarDay& d) {
    char text[40];
    // The sign is printed apart from the number so that four digits remain: -44 gives -0044, where
    // %04d alone would give -044.
    std::snprintf(text, sizeof text, "%02d.%02d.%s%04d", d.day, d.month, d.year < 0 ? "-" : "",
                  d.year < 0 ? -d.year : d.year);
    return text;
}

}  // namespace tool
