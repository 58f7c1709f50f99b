// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The search engine: criteria search with AND/OR and the overdue search. Its only
// output is the catalogue's hit list at sanfang.

#include <array>
#include <cstddef>
#include <cstdint>

#include "model/catalogue.h"

namespace search {

// The two descriptor queries, indexed 1 and 2.
struct suchdiskriptorarray {
    std::array<model::Diskriptortext, 2> d{};
    model::Diskriptortext& operator[](int i) { return d.at(static_cast<std::size_t>(i - 1)); }
    const model::Diskriptortext& operator[](int i) const {
        return d.at(static_cast<std::size_t>(i - 1));
    }
};

// How the criteria combine: the keys 1, 2 and 3 of the search. Any other value finds
// nothing.
enum class SearchKey : std::uint16_t { allCriteria = 1, anyCriterion = 2, overdue = 3 };
using enum SearchKey;

// The date number of a return date DD.MM.YY: the characters at positions 6, 7, 3, 4,
// 0, 1 read as a signed integer (YYMMDD); 0 when they do not convert.
std::int32_t dateNumber(const model::Abgdatumarray& datum);
// The same for a text of any length (what was typed in the search dialog).
std::int32_t dateNumber(std::string_view datum);

// Date number of an empty return date: equals no query date and lies after every date.
constexpr std::int32_t noDate = 2147483647;

// Today's date with its four-digit year as YYYYMMDD, the query of the overdue search.
constexpr std::int32_t dayNumber(int year, int month, int day) {
    return year * 10000 + month * 100 + day;
}

// A return date as YYYYMMDD, its two-digit year in the century that the overdue
// search of a day in currentYear gives it, so that such dates compare as that search
// sees them; 0 for a date that does not convert (which that search finds overdue).
std::int64_t dueDay(const model::Abgdatumarray& datum, int currentYear);

// The four-digit year the overdue search reads for a two-digit one: the year of that
// century between 80 years before and 19 years after currentYear.
int centuryYear(int twoDigitYear, int currentYear);

// Replaces the hit list by the records that satisfy the query. Keys 1 and 2 combine
// the given criteria (a text criterion is given when not empty, the date when not 0);
// key 3 finds the records whose return date is today or earlier, with abgdatum being
// today as YYYYMMDD: a two-digit year counts in the century that puts it between 80
// years before and 19 years after today's year. Any other key finds nothing. The hits
// run in the order in which the window lists the records: from anfang when sortabwaerts
// is set, otherwise from ende.
void Suchen(model::Catalogue& catalogue, model::Namearray Name, model::Titelarray Titel,
            suchdiskriptorarray Disk, std::int32_t abgdatum, SearchKey Schluessel);

// The overdue search (key 3) on today, a dayNumber.
void findOverdue(model::Catalogue& catalogue, std::int32_t today);
// How many records that search finds; the hit list stays as it is.
std::size_t countOverdue(model::Catalogue& catalogue, std::int32_t today);

}  // namespace search
