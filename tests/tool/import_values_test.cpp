// SPDX-License-Identifier: GPL-3.0-or-later
// The values of an import made to fit the catalogue: ISBNs, dates, authors and fields
// cut to their room.

#include <gtest/gtest.h>

#include "tests/names.h"
#include "tool/import_values.h"

namespace {

using tool::Date;
using tool::Isbn;

// One row of the ISBN table. The rows below are filled by position, and given and value are both
// strings, so a swapped pair or a field inserted in the middle can still compile and test the
// wrong thing.
struct IsbnCase {
    std::string what;
    std::string given;
    // Handed on as the last argument of cleanIsbn. When true, a valid ISBN keeps its hyphens if it
    // fits the room; when false they are stripped.
    bool keepLayout;
    Isbn::Verdict verdict;
    std::string value;
};

class IsbnRule : public ::testing::TestWithParam<IsbnCase> {};

// Verdict and value are checked separately because a rejected ISBN still yields a value:
// "unbekannt" comes back unchanged with the verdict invalid.
TEST_P(IsbnRule, CleansAndTestsTheCheckDigit) {
    const IsbnCase& c = GetParam();
    // The room of 14 decides the layout rows: "3-596-29433-9" has 13 characters and stays as it
    // is, while "978-3-596-29433-6" has 17 and is reduced to its 13 digits.
    const Isbn i = tool::cleanIsbn(c.given, 14, c.keepLayout);
    EXPECT_EQ(i.verdict, c.verdict);
    EXPECT_EQ(i.value, c.value);
}

using V = Isbn::Verdict;
// Nine digits get a leading zero only if the check digit then works out. For 0306406152 the sum
// weighted 10 down to 1 is 132, which is 12 times 11, so the zero is restored; 306406153 would
// give 133 and stays unpadded and invalid.
const IsbnCase isbnCases[] = {
    {"isbn 10", "3596294339", false, V::valid, "3596294339"},
    {"isbn 10 with X", "315000001X", false, V::invalid, "315000001X"},
    {"isbn 10 ending in X", "080442957X", false, V::valid, "080442957X"},
    {"isbn 10 with a small x", "080442957x", false, V::valid, "080442957x"},
    {"isbn 13 with hyphens", "978-3-596-29433-6", false, V::valid, "9783596294336"},
    {"isbn 13 with blanks", "978 3 596 29433 6", false, V::valid, "9783596294336"},
    {"spreadsheet formula", "=\"3596294339\"", false, V::valid, "3596294339"},
    {"empty spreadsheet formula", "=\"\"", false, V::empty, ""},
    {"brackets", "[3596294339]", false, V::valid, "3596294339"},
    {"first of a list", "9783596294336, 3596294339", false, V::valid, "9783596294336"},
    {"lost leading zero", "306406152", false, V::zeroRestored, "0306406152"},
    {"lost leading zero in a formula", "=\"306406152\"", false, V::zeroRestored, "0306406152"},
    {"nine digits that are no isbn", "306406153", false, V::invalid, "306406153"},
    {"wrong check digit", "3596294338", false, V::invalid, "3596294338"},
    {"wrong isbn 13 check digit", "9783596294337", false, V::invalid, "9783596294337"},
    {"free text", "unbekannt", false, V::invalid, "unbekannt"},
    {"nothing", "", false, V::empty, ""},
    {"blanks only", "  ", false, V::empty, ""},
    {"own layout kept", "3-596-29433-9", true, V::valid, "3-596-29433-9"},
    {"own layout too long is cleaned", "978-3-596-29433-6", true, V::valid, "9783596294336"},
    {"own formula is cleaned", "=\"3596294339\"", true, V::valid, "3596294339"},
};
// The what of each row becomes part of the test's name, and GoogleTest needs these names to be
// unique within a suite, so a new row needs its own wording.
INSTANTIATE_TEST_SUITE_P(Cases, IsbnRule, ::testing::ValuesIn(isbnCases),
                         testnames::by(&IsbnCase::what));

struct DateCase {
    std::string what;
    std::string given;
    Date::Verdict verdict;
    std::string value;
    // Empty when the date is converted, left as it stands or missing. Otherwise its form follows
    // the verdict: a German sentence for otherForm, a four digit year for otherCentury, a date for
    // impossible.
    std::string reading;
};

class DateRule : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateRule, GivesTheCataloguesFormAndSaysWhatTheOverdueSearchMakesOfIt) {
    const DateCase& c = GetParam();
    // The current year is passed as a fixed 2026, so the expected centuries don't shift with the
    // clock.
    const Date d = tool::catalogueDate(c.given, 2026);
    EXPECT_EQ(d.verdict, c.verdict);
    EXPECT_EQ(d.value, c.value);
    EXPECT_EQ(d.reading, c.reading);
}

using D = Date::Verdict;
// A two digit year loses its century, and the rows pin how it is read back: 96 as 1996, but 50 as
// 1950 and 30 as 2030, hence otherCentury for 2050 and 1930. Days past the month's end read as the
// first of the next month (31.02.26 as 01.03.26), and day zero as the first of its own. "5.3.1996"
// is converted, yet "5.3.96" is left untouched as otherForm.
const DateCase dateCases[] = {
    {"catalogue form", "05.03.96", D::asItStands, "05.03.96", ""},
    {"four digit year", "05.03.1996", D::converted, "05.03.96", ""},
    {"single digits", "5.3.1996", D::converted, "05.03.96", ""},
    {"iso", "2026-03-05", D::converted, "05.03.26", ""},
    {"iso single digits", "2026-3-5", D::converted, "05.03.26", ""},
    {"slashes", "2026/03/05", D::converted, "05.03.26", ""},
    {"leap day", "29.02.2024", D::converted, "29.02.24", ""},
    {"leap day of 2000", "29.02.00", D::asItStands, "29.02.00", ""},
    {"mixed separators", "2026-03/05", D::otherForm, "2026-03/05",
     "hält das Buch immer für überfällig"},
    {"day and month only", "5.3.96", D::otherForm, "5.3.96", "hält das Buch immer für überfällig"},
    {"us form", "03/05/96", D::otherForm, "03/05/96",
     "meldet das Buch vom 03.05.96 an als überfällig"},
    {"year outside the window", "05.03.2050", D::otherCentury, "05.03.50", "1950"},
    {"year long ago", "05.03.1930", D::otherCentury, "05.03.30", "2030"},
    {"day and month too large", "32.13.99", D::impossible, "32.13.99", "01.01.00"},
    {"february the thirty first", "31.02.26", D::impossible, "31.02.26", "01.03.26"},
    {"february the twenty ninth of 2025", "29.02.2025", D::impossible, "29.02.25", "01.03.25"},
    {"day zero", "00.05.26", D::impossible, "00.05.26", "01.05.26"},
    {"month zero", "2026-00-10", D::impossible, "10.00.26", "01.01.26"},
    {"nothing", "", D::empty, "", ""},
};
INSTANTIATE_TEST_SUITE_P(Cases, DateRule, ::testing::ValuesIn(dateCases),
                         testnames::by(&DateCase::what));

struct AuthorCase {
    std::string what;
    std::string given;
    bool sorted;
    std::string name, vorname;
    // Counts further authors that have a name, so the trailing semicolon in "Franz Kafka;" gives
    // 0.
    std::size_t dropped;
};

class AuthorRule : public ::testing::TestWithParam<AuthorCase> {};

TEST_P(AuthorRule, TakesTheFirstAuthorAndSplitsTheName) {
    const AuthorCase& c = GetParam();
    const tool::Author a = tool::firstAuthor(c.given, c.sorted);
    EXPECT_EQ(a.name, c.name);
    EXPECT_EQ(a.vorname, c.vorname);
    EXPECT_EQ(a.dropped, c.dropped);
}

// Authors are separated before the name is split: "Kafka, Franz & Brod, Max & Pasley, Malcolm"
// leaves "Kafka, Franz" and drops 2. A comma then divides name from vorname even when sorted is
// false; without one the last blank does, and a single word is all name.
const AuthorCase authorCases[] = {
    {"first and last name", "Franz Kafka", false, "Kafka", "Franz", 0},
    {"split at the last blank", "Johann Wolfgang von Goethe", false, "Goethe",
     "Johann Wolfgang von", 0},
    {"one name only", "Homer", false, "Homer", "", 0},
    {"sorted", "Kafka, Franz", true, "Kafka", "Franz", 0},
    {"sorted without a first name", "Homer", true, "Homer", "", 0},
    {"a comma makes it sorted", "Goethe, Johann Wolfgang von", false, "Goethe",
     "Johann Wolfgang von", 0},
    {"semicolon", "Franz Kafka; Max Brod", false, "Kafka", "Franz", 1},
    {"ampersand", "Kafka, Franz & Brod, Max & Pasley, Malcolm", true, "Kafka", "Franz", 2},
    {"und", "Jacob Grimm und Wilhelm Grimm", false, "Grimm", "Jacob", 1},
    {"empty further author", "Franz Kafka;", false, "Kafka", "Franz", 0},
    {"blanks around", "  Franz   Kafka  ", false, "Kafka", "Franz", 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, AuthorRule, ::testing::ValuesIn(authorCases),
                         testnames::by(&AuthorCase::what));

struct CutCase {
    std::string what;
    std::string given;
    std::size_t room;
    std::string cut;
};

class WordCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(WordCut, EndsAtAWordWhereThereIsOne) {
    EXPECT_EQ(tool::cutAtWord(GetParam().given, GetParam().room), GetParam().cut);
}

// With room 8, "Der Process" would end as "Der Proc", so the cut goes back to "Der". With room 11,
// "Der Process ist" keeps "Process", because the character after the cut is a blank. A word longer
// than the room is cut hard, and blanks left at the end are removed.
const CutCase cutCases[] = {
    {"fits", "Der Process", 11, "Der Process"},
    {"inside a word", "Der Process", 8, "Der"},
    {"at a blank", "Der Process ist", 11, "Der Process"},
    {"one long word", "Donaudampfschifffahrt", 10, "Donaudampf"},
    {"blanks before the cut", "Der   Process", 5, "Der"},
};
INSTANTIATE_TEST_SUITE_P(Cases, WordCut, ::testing::ValuesIn(cutCases),
                         testnames::by(&CutCase::what));

}  // namespace
