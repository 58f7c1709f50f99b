// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values of an import made to fit the catalogue: ISBNs as spreadsheets and other
// programs write them, dates in the forms people type, authors given as one text,
// and fields cut to their room. Each answers what it made of the value and why, so
// that the import can say so for the row and column it came from.

#include <cstddef>
#include <string>
#include <string_view>

namespace tool {

struct Isbn {
    enum class Verdict {
        empty,         // nothing given
        valid,         // an ISBN-10 or ISBN-13 whose check digit holds
        zeroRestored,  // nine digits that lost their leading zero; value has it back
        invalid,       // anything else: value is the text as it was given
    };
    Verdict verdict = Verdict::empty;
    std::string value;
};

// Takes off what spreadsheets and other programs put around an ISBN (="…", […], the
// first of a list), removes blanks and hyphens and tests the check digit. With
// keepLayout a value whose text already fits the field keeps its hyphens and
// blanks: the catalogue's own ISBNs come back as they were stored.
Isbn cleanIsbn(std::string_view given, std::size_t room, bool keepLayout);

// Whether digits (with a final X for ISBN-10) are an ISBN-10 or ISBN-13 with the
// right check digit.
bool hasValidCheckDigit(std::string_view digits);

struct Date {
    enum class Verdict {
        empty,
        asItStands,    // TT.MM.JJ, a real day
        converted,     // from TT.MM.JJJJ, T.M.JJJJ, JJJJ-MM-TT or JJJJ/MM/TT; value is TT.MM.JJ
        otherCentury,  // converted, but the overdue search reads the year in another century
        impossible,    // the form is right, the day is not (32.13.99, 31.02.26)
        otherForm,     // none of the forms; value is the text as given
    };
    Verdict verdict = Verdict::empty;
    std::string value;
    // impossible: the first real day the overdue search reports the book on, TT.MM.JJ.
    // otherCentury: the year the search reads. otherForm: the search's reading of the
    // text (see overdueReading).
    std::string reading;
};

// The catalogue's form of a return date. currentYear places a two-digit year as the
// overdue search does.
Date catalogueDate(std::string_view given, int currentYear);

// What the overdue search does with a text that is not a date of the form TT.MM.JJ,
// said for a warning: "hält es immer für überfällig" or "meldet das Buch vom
// 01.03.26 an als überfällig".
std::string overdueReading(std::string_view text, int currentYear);

struct Author {
    std::string_view name, vorname;
    std::size_t dropped = 0;  // further authors after ';', '&' or " und "
};

// The first author of a text that may name several. sorted: the text is
// "Nachname, Vorname"; otherwise "Vorname Nachname" is split at its last blank, unless
// it holds a comma, which makes it the sorted form.
Author firstAuthor(std::string_view text, bool sorted);

// The longest start of text that fits room bytes, ending at a word boundary where
// there is one, without the blanks before the cut.
std::string_view cutAtWord(std::string_view text, std::size_t room);

// Whether Windows-1252 text holds what UTF-8 read as Windows-1252 looks like: "Ã"
// followed by a byte of the range UTF-8 continues with (Ã¼, Ã¶, Ã¤, Ã…).
bool looksLikeMisreadUtf8(std::string_view cp1252);

// Takes blanks and tabs off both ends.
std::string_view trimmed(std::string_view text);

}  // namespace tool
