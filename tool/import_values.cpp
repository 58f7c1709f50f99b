// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/import_values.h"

#include <array>
#include <cstdio>
#include <optional>

#include "search/date_form.h"
#include "search/suchen.h"

namespace tool {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view withoutWrapping(std::string_view s) {
    s = trimmed(s);
    // ="0306406152": how a spreadsheet export keeps a number as text.
    if (s.size() >= 3 && s.starts_with("=\"") && s.ends_with('"')) s = s.substr(2, s.size() - 3);
    // The same without quotes, as a spreadsheet shows it: =3596294339.
    else if (s.size() >= 2 && s.front() == '=')
        s.remove_prefix(1);
    s = trimmed(s);
    if (s.size() >= 2 && s.front() == '[' && s.back() == ']') s = s.substr(1, s.size() - 2);
    // The first of a list: "9780306406157, 0306406152".
    if (const std::size_t end = s.find_first_of(",;"); end != std::string_view::npos)
        s = s.substr(0, end);
    return trimmed(s);
}

bool isLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysIn(int month, int year) {
    static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : days[static_cast<std::size_t>(month - 1)];
}

std::string twoDigits(int n) {
    char b[4];
    std::snprintf(b, sizeof b, "%02d", n % 100);
    return b;
}

std::string dayText(int day, int month, int year) {
    return twoDigits(day) + "." + twoDigits(month) + "." + twoDigits(year);
}

// Reads a run of 1 to `most` digits at pos; -1 when there is none.
int digitsAt(std::string_view s, std::size_t& pos, std::size_t least, std::size_t most) {
    const std::size_t start = pos;
    int value = 0;
    while (pos < s.size() && pos - start < most && isDigit(s[pos]))
        value = value * 10 + (s[pos++] - '0');
    return pos - start >= least && (pos == s.size() || !isDigit(s[pos])) ? value : -1;
}

// The first real day whose date number is not smaller than number (YYMMDD), as
// TT.MM.JJ: from that day on the overdue search reports the book.
std::string firstDayFrom(std::int32_t number) {
    int yy = number / 10000, mm = number / 100 % 100, dd = number % 100;
    if (mm == 0) mm = 1, dd = 1;
    if (mm > 12) ++yy, mm = 1, dd = 1;
    if (dd == 0) dd = 1;
    // The leap year of a two-digit year: 00 is 2000, a leap year.
    if (dd > daysIn(mm, 2000 + yy % 100)) {
        dd = 1;
        if (++mm > 12) ++yy, mm = 1;
    }
    return dayText(dd, mm, yy);
}

}  // namespace

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool hasValidCheckDigit(std::string_view d) {
    if (d.size() == 10) {
        int sum = 0;
        for (std::size_t i = 0; i < 10; ++i) {
            int v;
            if (isDigit(d[i]))
                v = d[i] - '0';
            else if (i == 9 && (d[i] == 'X' || d[i] == 'x'))
                v = 10;
            else
                return false;
            sum += v * static_cast<int>(10 - i);
        }
        return sum % 11 == 0;
    }
    if (d.size() == 13) {
        int sum = 0;
        for (std::size_t i = 0; i < 13; ++i) {
            if (!isDigit(d[i])) return false;
            sum += (d[i] - '0') * (i % 2 == 0 ? 1 : 3);
        }
        return sum % 10 == 0;
    }
    return false;
}

Isbn cleanIsbn(std::string_view given, std::size_t room, bool keepLayout) {
    Isbn r;
    const std::string_view inner = withoutWrapping(given);
    if (inner.empty()) return r;
    std::string digits;
    for (char c : inner)
        if (c != ' ' && c != '-' && c != '\t') digits += c;
    const bool unwrapped = inner != given;
    if (hasValidCheckDigit(digits)) {
        r.verdict = Isbn::Verdict::valid;
        r.value = keepLayout && !unwrapped && given.size() <= room ? std::string(given) : digits;
        return r;
    }
    if (digits.size() == 9 && hasValidCheckDigit("0" + digits)) {
        r.verdict = Isbn::Verdict::zeroRestored;
        r.value = "0" + digits;
        return r;
    }
    r.verdict = Isbn::Verdict::invalid;
    r.value = std::string(given);
    return r;
}

namespace {

struct Day {
    int day, month, year;
    bool fourDigits;  // the year was given with four digits
};

// The day of one of the forms that are read: TT.MM.JJ, T.M.JJJJ (and TT.MM.JJJJ),
// JJJJ-MM-TT and JJJJ/MM/TT; the values as given, whether or not such a day exists.
std::optional<Day> readDay(std::string_view s) {
    if (s.size() == 8 && search::hasDateForm(s))
        return Day{(s[0] - '0') * 10 + (s[1] - '0'), (s[3] - '0') * 10 + (s[4] - '0'),
                   (s[6] - '0') * 10 + (s[7] - '0'), false};
    std::size_t pos = 0;
    const int first = digitsAt(s, pos, 1, 4);
    const std::size_t firstLength = pos;
    if (first < 0 || pos >= s.size()) return std::nullopt;
    const char sep = s[pos++];
    const bool dayFirst = sep == '.' && firstLength <= 2;
    const bool yearFirst = (sep == '-' || sep == '/') && firstLength == 4;
    if (!dayFirst && !yearFirst) return std::nullopt;
    const int month = digitsAt(s, pos, 1, 2);
    if (month < 0 || pos >= s.size() || s[pos++] != sep) return std::nullopt;
    const int last = dayFirst ? digitsAt(s, pos, 4, 4) : digitsAt(s, pos, 1, 2);
    if (last < 0 || pos != s.size()) return std::nullopt;
    return dayFirst ? Day{first, month, last, true} : Day{last, month, first, true};
}

}  // namespace

Date catalogueDate(std::string_view given, int currentYear) {
    Date r;
    if (given.empty()) return r;
    r.value = std::string(given);
    r.verdict = Date::Verdict::otherForm;
    const std::optional<Day> parsed = readDay(trimmed(given));
    if (!parsed) {
        r.reading = overdueReading(given, currentYear);
        return r;
    }
    const auto [day, month, year, fourDigits] = *parsed;

    // The year the overdue search reads from the two digits the catalogue keeps.
    const int read = search::centuryYear(year % 100, currentYear);
    if (month < 1 || month > 12 || day < 1 || day > daysIn(month, fourDigits ? year : read)) {
        r.verdict = Date::Verdict::impossible;
        // A longer form is shortened all the same, so that the field holds it.
        if (fourDigits) r.value = dayText(day, month, year);
        r.reading = firstDayFrom(search::dateNumber(dayText(day, month, year)));
        return r;
    }
    if (!fourDigits) {
        r.verdict = Date::Verdict::asItStands;
        return r;
    }
    r.value = dayText(day, month, year);
    r.verdict = read == year ? Date::Verdict::converted : Date::Verdict::otherCentury;
    if (read != year) r.reading = std::to_string(read);
    return r;
}

std::string overdueReading(std::string_view text, int) {
    const std::int32_t number = search::dateNumber(text);
    if (number <= 0) return "hält das Buch immer für überfällig";
    return "meldet das Buch vom " + firstDayFrom(number) + " an als überfällig";
}

namespace {

// Where the first of several authors ends: at ';', '&' or " und ".
std::size_t authorEnd(std::string_view text) {
    std::size_t end = text.size();
    for (std::string_view sep : {";", "&", " und "}) {
        const std::size_t at = text.find(sep);
        if (at != std::string_view::npos && at < end) end = at;
    }
    return end;
}

}  // namespace

Author firstAuthor(std::string_view text, bool sorted) {
    Author a;
    text = trimmed(text);
    const std::size_t end = authorEnd(text);
    // One more for each separator that is followed by a name.
    for (std::string_view rest = text.substr(end); !rest.empty();) {
        rest.remove_prefix(rest.starts_with(" und ") ? 5 : 1);
        const std::size_t next = authorEnd(rest);
        if (!trimmed(rest.substr(0, next)).empty()) ++a.dropped;
        rest = rest.substr(next);
    }
    const std::string_view first = trimmed(text.substr(0, end));
    const std::size_t comma = first.find(',');
    if (sorted || comma != std::string_view::npos) {
        a.name = trimmed(first.substr(0, comma));
        if (comma != std::string_view::npos) a.vorname = trimmed(first.substr(comma + 1));
        return a;
    }
    const std::size_t blank = first.find_last_of(' ');
    a.name = blank == std::string_view::npos ? first : trimmed(first.substr(blank + 1));
    if (blank != std::string_view::npos) a.vorname = trimmed(first.substr(0, blank));
    return a;
}

std::string_view cutAtWord(std::string_view text, std::size_t room) {
    if (text.size() <= room) return text;
    std::string_view cut = text.substr(0, room);
    // At a blank when the cut falls inside a word and the field holds an earlier one.
    if (text[room] != ' ') {
        const std::size_t blank = cut.find_last_of(' ');
        if (blank != std::string_view::npos && blank > 0) cut = cut.substr(0, blank);
    }
    while (!cut.empty() && cut.back() == ' ') cut.remove_suffix(1);
    return cut;
}

bool looksLikeMisreadUtf8(std::string_view s) {
    // "Ã" (0xC3) is rare in real text: memchr finds it, or that there is none.
    for (std::size_t i = s.find('\xC3'); i != std::string_view::npos && i + 1 < s.size();
         i = s.find('\xC3', i + 1)) {
        const auto next = static_cast<unsigned char>(s[i + 1]);
        if (next >= 0x80 && next <= 0xBF) return true;
    }
    return false;
}

}  // namespace tool
