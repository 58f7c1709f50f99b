// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/suchen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "model/catalogue.h"
#include "search/sortieren.h"
#include "tests/names.h"

using namespace model;
using search::Suchen;

namespace {

// Runs searches over small and large catalogues and compares the hit list with what is expected,
// by title, by number or by record pointer. A test fills the catalogue, a query goes through
// Suchen or findOverdue, and the hits are then read from sanfang along next. The direction flag
// decides whether they run from anfang or from ende, so tests set it before searching. The small
// tables state their hits outright, while the big catalogues compute them with a plain loop.
struct Book {
    const char* titel;
    const char* name;
    const char* datum = "";
    std::vector<const char*> disk = {};
    const char* vorname = "";
};

// Criteria left out stay empty and so place no demand on a record. With allCriteria as the default
// key, a row that names only a title searches by that title alone.
struct Query {
    const char* titel = "";
    const char* name = "";
    const char* datum = "";  // as typed into the search dialog
    const char* disk1 = "";
    const char* disk2 = "";
    search::SearchKey schluessel = search::allCriteria;
};

// The hits string fixes the order as well as the set, and an empty one means that no record may be
// found.
struct Case {
    const char* what;
    std::vector<Book> books;
    Query query;
    std::string hits;  // titles of the hits in hit-list order, separated by '|'
};

class Search : public ::testing::Test {
  protected:
    Catalogue catalogue;

    void fillList(const std::vector<Book>& books) {
        for (const Book& b : books) {
            auto* r = new tlitrec;
            setText(r->Titel, b.titel);
            setText(r->Name, b.name);
            setText(r->Vorname, b.vorname);
            setText(r->Abgdatum, b.datum);
            // Descriptors count from 1 in the record, so disk[0] lands in diskriptor[1]. A row may
            // give at most five.
            for (std::size_t i = 0; i < b.disk.size(); ++i)
                setText(r->diskriptor[static_cast<int>(i) + 1], b.disk[i]);
            // The catalogue gets the raw pointer and links the record itself; nothing in the
            // fixture deletes it.
            catalogue.appendRecord(r);
        }
    }
    // Joins the titles with a bar between them only, so a lone hit reads "A" and an empty hit list
    // gives an empty string.
    std::string hits() {
        std::string s;
        for (psuchrec h = catalogue.sanfang; h != nullptr; h = h->next) {
            if (!s.empty()) s += '|';
            s += text(h->pElement->Titel);
        }
        return s;
    }
    // The local arrays start without values, so name and title must both be set, even to empty
    // text, before Suchen reads them. The date is passed as a number, where 0 stands for no date.
    void runSearch(const Query& a) {
        Namearray name;
        Titelarray titel;
        search::suchdiskriptorarray disk;
        setText(name, a.name);
        setText(titel, a.titel);
        setText(disk[1], a.disk1);
        setText(disk[2], a.disk2);
        Suchen(catalogue, name, titel, disk, search::dateNumber(a.datum), a.schluessel);
    }
};

class SearchCriteria : public Search, public ::testing::WithParamInterface<Case> {};

TEST_P(SearchCriteria, FindExactlyTheHits) {
    fillList(GetParam().books);
    runSearch(GetParam().query);
    EXPECT_EQ(hits(), GetParam().hits) << GetParam().what;
}

// Both books share the surname and both titles contain an s, so a query for "s" tells them apart
// only by its date.
const std::vector<Book> kKafka = {{"Der Prozess", "Kafka", "05.03.96"},
                                  {"Das Schloss", "Kafka", "06.03.96"}};

// Some rows turn on a detail. "rom" and "man" both lie in the single descriptor "Roman", so A is
// found, while "Rom" lacks "man". The date "5.3.96" becomes 0 and drops out, leaving the title
// "der" to find Der Prozess even under AND. With "prozess" and "mann", the surname Kafka fails the
// second criterion, so AND finds nothing and OR still finds the book.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchCriteria,
    ::testing::Values(
        Case{"substring, A-Z folded",
             {{"Hoffmann", "x"}, {"Mannheim", "x"}, {"Mond", "x"}},
             {.titel = "mann"},
             "Hoffmann|Mannheim"},
        Case{"umlauts fold like the letters A to Z",
             {{"\xDC"
               "ber die Zeit",
               "x"},
              {"\xFC"
               "ber",
               "x"},
              {"Uber", "x"}},
             {.titel = "\xFC"
                       "ber"},
             "\xDC"
             "ber die Zeit|\xFC"
             "ber|Uber"},
        Case{"sharp s finds ss and ss finds sharp s",
             {{"Stra\xDF"
               "e",
               "x"},
              {"Strasse", "x"},
              {"Strase", "x"}},
             {.titel = "STRASS"},
             "Stra\xDF"
             "e|Strasse"},
        Case{"accents fold in every criterion",
             {{"A", "Cam\xFCs", "", {"Ren\xE9"}}, {"B", "Camus", "", {"Rene"}}},
             {.name = "CAMUS", .disk1 = "ren\xC9"},
             "A|B"},
        Case{"ueber is not über",
             {{"\xFC"
               "ber",
               "x"}},
             {.titel = "ueber"},
             ""},
        Case{"only the surname is searched",
             {{"A", "Mann", "", {}, "Thomas"}, {"B", "Thomasius"}},
             {.name = "thomas"},
             "B"},
        Case{"both query descriptors may match one record descriptor",
             {{"A", "x", "", {"Roman"}}, {"B", "x", "", {"Rom"}}},
             {.disk1 = "rom", .disk2 = "man"},
             "A"},
        Case{"a descriptor matches in any of the five",
             {{"A", "x", "", {"a", "b", "c", "d", "Lyrik"}}},
             {.disk1 = "lyr"},
             "A"},
        Case{"AND with a date", kKafka, {.titel = "s", .datum = "05.03.96"}, "Der Prozess"},
        Case{"AND without a date", kKafka, {.titel = "s"}, "Der Prozess|Das Schloss"},
        Case{"AND needs every given criterion", kKafka, {.titel = "prozess", .name = "mann"}, ""},
        Case{"OR needs one",
             kKafka,
             {.titel = "prozess", .name = "mann", .schluessel = search::anyCriterion},
             "Der Prozess"},
        Case{"a date of another form is no date",
             kKafka,
             {.titel = "der", .datum = "5.3.96"},
             "Der Prozess"},
        Case{"OR with a date alone",
             kKafka,
             {.datum = "06.03.96", .schluessel = search::anyCriterion},
             "Das Schloss"},
        Case{"a record without a return date never matches a date",
             {{"Ohne", "x"}, {"Mit", "x", "05.03.96"}},
             {.datum = "05.03.96"},
             "Mit"},
        Case{"nothing given finds nothing (AND)", kKafka, {}, ""},
        Case{"nothing given finds nothing (OR)", kKafka, {.schluessel = search::anyCriterion}, ""},
        Case{"key 0 finds nothing", kKafka, {.titel = "d", .schluessel = search::SearchKey{0}}, ""},
        Case{"key 4 finds nothing", kKafka, {.titel = "d", .schluessel = search::SearchKey{4}}, ""},
        Case{"hits run in list order",
             {{"A", "x"}, {"B", "x"}, {"C", "x"}},
             {.name = "x"},
             "A|B|C"}),
    testnames::by(&Case::what));

// The number reads as year, month, day put together as digits: "05.03.96" gives 960305, and
// "01.01.00" gives 000101, that is 101. "12.34.-5" shows that the pieces are joined before
// conversion, since "-53412" becomes -53412 rather than a sum of three parts. Ranges are not
// checked, so 99.99.99 passes, and 00.00.00 equals the value for no date.
TEST(DateNumber, PositionsAndConversion) {
    struct {
        const char* text;
        std::int32_t number;
    } const cases[] = {
        {"05.03.96", 960305},
        {"31.12.99", 991231},
        {"01.01.00", 101},
        {"5.3.96", 0},
        {"", 0},
        {"ab.cd.ef", 0},
        {"12.34.-5", -53412},
        {"00.00.00", 0},
        {"99.99.99", 999999},
    };
    for (const auto& f : cases) EXPECT_EQ(search::dateNumber(f.text), f.number) << f.text;
}

// The return date is stored on the one book in the list; year, month and day say which day counts
// as today, with the year in full.
struct OverdueCase {
    const char* datum;
    int year, month, day;
    bool hits;
};

// The hits are listed as the window lists the records: from ende when the catalogue is
// shown the other way round.
TEST_F(Search, HitsRunInTheDirectionTheCatalogueIsShown) {
    for (const bool fromAnfang : {true, false}) {
        // Without this the second pass would add its three books to those of the first.
        catalogue.releaseRecords();
        fillList({{"A", "x"}, {"B", "y"}, {"C", "x"}});
        catalogue.flag.sortabwaerts = fromAnfang;
        runSearch({.name = "x"});
        EXPECT_EQ(hits(), fromAnfang ? "A|C" : "C|A");
    }
}

// A big catalogue is looked through in slices side by side: the hits still come in the
// shown order, each once, the slices' borders included.
TEST_F(Search, ABigCatalogueListsItsHitsInTheShownOrder) {
    // Every seventh record is a hit, from 0 to 70000, which makes 10001 hits and puts one at each
    // end of the list.
    constexpr int n = 70001;
    for (int i = 0; i < n; ++i) {
        auto* r = new tlitrec;
        setText(r->Titel, std::to_string(i).c_str());
        setText(r->Name, i % 7 == 0 || i == n - 1 ? "Treffer" : "anders");
        catalogue.appendRecord(r);
    }
    for (const bool fromAnfang : {true, false}) {
        catalogue.flag.sortabwaerts = fromAnfang;
        runSearch({.name = "treffer"});
        std::vector<int> expected;
        // This condition must stay the same as the one that gave out the surnames above.
        for (int i = 0; i < n; ++i)
            if (i % 7 == 0 || i == n - 1) expected.push_back(i);
        if (!fromAnfang) std::reverse(expected.begin(), expected.end());
        std::vector<int> got;
        // The titles are the record numbers, so turning them back shows at once a hit that is
        // missing, doubled or out of place.
        for (psuchrec h = catalogue.sanfang; h != nullptr; h = h->next)
            got.push_back(std::stoi(std::string(text(h->pElement->Titel))));
        EXPECT_EQ(got, expected);
    }
}

// After sorts, and inserts and removals since, a big catalogue is read in the order its
// records lie in memory, no longer the list's: the hits are still those a walk of the
// shown list finds, in its order, equal keys included. Short random keys of few letters
// give many ties and many hits.
TEST_F(Search, AfterSortsAndChangesListsTheHitsThatAWalkOfTheShownListFinds) {
    // The fixed seed gives the same books on every run, so a failure can be repeated.
    std::mt19937 rng(20261224u);
    // One to most letters, each from a to d. Being lower case without accents, they fold to
    // themselves, which lets the checks below use a plain find.
    const auto word = [&rng](std::size_t most) {
        std::string w(1 + rng() % most, 'a');
        for (char& c : w) c = static_cast<char>('a' + rng() % 4);
        return w;
    };
    const auto book = [&] {
        auto* r = new tlitrec;
        setText(r->Titel, word(4).c_str());
        setText(r->Name, word(3).c_str());
        for (int i = 1; i <= 5; ++i)
            if (rng() % 3 == 0) setText(r->diskriptor[i], word(3).c_str());
        // About a quarter of the books get no return date. Days stop at 28 so that the date exists
        // in every month.
        if (rng() % 4 != 0) {
            const auto day = static_cast<unsigned>(1 + rng() % 28);
            const auto month = static_cast<unsigned>(1 + rng() % 12);
            const auto year = static_cast<unsigned>(rng() % 100);
            char date[16];
            std::snprintf(date, sizeof date, "%02u.%02u.%02u", day, month, year);
            setText(r->Abgdatum, date);
        }
        return r;
    };
    for (int i = 0; i < 40000; ++i) catalogue.appendRecord(book());

    const std::int32_t today = search::dayNumber(2026, 12, 24);
    const auto contains = [](std::string_view field, const char* part) {
        return field.find(part) != std::string_view::npos;
    };
    // Pairs a query with a predicate that says the same in plain code, so the expected hits do not
    // come from the search under test.
    struct Check {
        Query query;
        std::function<bool(const tlitrec&)> hits;
    };
    const Check checks[] = {
        {{.titel = "ab", .schluessel = search::anyCriterion},
         [&](const tlitrec& r) { return contains(text(r.Titel), "ab"); }},
        {{.titel = "a", .name = "bc"},
         [&](const tlitrec& r) {
             return contains(text(r.Titel), "a") && contains(text(r.Name), "bc");
         }},
        {{.disk1 = "dc", .schluessel = search::anyCriterion},
         [&](const tlitrec& r) {
             for (int i = 1; i <= 5; ++i)
                 if (contains(text(r.diskriptor[i]), "dc")) return true;
             return false;
         }},
    };
    // The empty field is ruled out first, as a book without a return date is never overdue. A book
    // due today counts. The century comes from dueDay here too, so its choice is checked by the
    // OverdueSearch cases instead.
    const auto overdue = [&](const tlitrec& r) {
        return !text(r.Abgdatum).empty() && search::dueDay(r.Abgdatum, 2026) <= today;
    };
    // Collects in list order and turns the result round when the catalogue is shown from ende.
    const auto shownWalk = [&](const std::function<bool(const tlitrec&)>& hits) {
        std::vector<plitrec> found;
        for (plitrec p : catalogue.recordsInOrder())
            if (hits(*p)) found.push_back(p);
        if (!catalogue.flag.sortabwaerts) std::reverse(found.begin(), found.end());
        return found;
    };
    // Keeps pointers rather than titles, since many books share a title and only the pointer shows
    // that equal ones stand in the right order.
    const auto hitList = [&] {
        std::vector<plitrec> found;
        for (psuchrec h = catalogue.sanfang; h != nullptr; h = h->next)
            found.push_back(h->pElement);
        return found;
    };
    // A failed ASSERT leaves only this lambda, and the test goes on with its next change. The loop
    // ends with sortabwaerts false, which is the state the later steps start from.
    const auto searchAll = [&](const char* after) {
        // The list is read in memory order: what this test is about.
        ASSERT_FALSE(catalogue.recordsInMemoryOrder().empty()) << after;
        for (const bool fromAnfang : {true, false}) {
            catalogue.flag.sortabwaerts = fromAnfang;
            for (const Check& c : checks) {
                runSearch(c.query);
                EXPECT_EQ(hitList(), shownWalk(c.hits))
                    << after << ", " << c.query.titel << "/" << c.query.name << "/" << c.query.disk1
                    << (fromAnfang ? ", from anfang" : ", from ende");
            }
            search::findOverdue(catalogue, today);
            EXPECT_EQ(hitList(), shownWalk(overdue)) << after << ", overdue";
            EXPECT_EQ(search::countOverdue(catalogue, today), shownWalk(overdue).size()) << after;
        }
    };

    // The title sort starts from the order the surname sort left, so the list ends up ordered by
    // title.
    for (const Sortkriterium key : {Sortkriterium::Name, Sortkriterium::Titel}) {
        catalogue.flag.sortkriterium = key;
        search::lstsortieren(catalogue);
    }
    searchAll("after two sorts");

    // Records taken out (and released) and put in anywhere, at both ends too.
    catalogue.releaseHits();
    // Each third step removes a record and the others insert one: 100 out and 200 in, which leaves
    // 40100.
    for (int i = 0; i < 300; ++i) {
        // Fetched anew in each step, because the step before has changed the list.
        const std::vector<plitrec>& list = catalogue.recordsInOrder();
        const std::size_t k = rng() % list.size();
        if (i % 3 == 0) {
            catalogue.removeelement(list[k], true);
        } else {
            // An insert names both neighbours. For k of 0 there is none before, and the new book
            // becomes the first.
            const plitrec before = k == 0 ? nullptr : list[k - 1];
            // Steps such as 1, 11 and 31 append behind ende instead, with no record after it.
            catalogue.lsteinfuegen(i % 10 == 1 ? catalogue.ende : before,
                                   i % 10 == 1 ? nullptr : list[k], book());
        }
    }
    searchAll("after inserts and removals");

    catalogue.flag.sortkriterium = Sortkriterium::Name;
    search::lstsortieren(catalogue);
    // The last search left hits that point at records, so they go before a record is released.
    catalogue.releaseHits();
    catalogue.removeelement(catalogue.recordsInOrder()[12345], true);
    searchAll("after a removal from a sorted list");
}

class OverdueSearch : public Search, public ::testing::WithParamInterface<OverdueCase> {};

// Counts first and searches second: only in that order does an empty hit list show that counting
// made none.
TEST_P(OverdueSearch, GetsTheCenturyRight) {
    const OverdueCase& f = GetParam();
    fillList({{"Buch", "x", f.datum}});
    Namearray n{};
    Titelarray t{};
    search::suchdiskriptorarray d;
    const std::int32_t today = search::dayNumber(f.year, f.month, f.day);
    // The count tells what the search would find and leaves the hit list alone.
    EXPECT_EQ(search::countOverdue(catalogue, today), f.hits ? 1u : 0u);
    EXPECT_EQ(catalogue.sanfang, nullptr);
    // All text criteria are empty and the day number goes where other searches pass the date, so
    // the due date alone decides.
    Suchen(catalogue, n, t, d, today, search::overdue);
    EXPECT_EQ(catalogue.sanfang != nullptr, f.hits)
        << f.datum << " on " << f.day << "." << f.month << "." << f.year;
}

// Two-digit years are read relative to today: 99 is 1999 on the first day of 2000, and 27 is 2027
// in December 2026. The last row is a hit although dateNumber gives 0 for that text, so this
// search does not go by that conversion.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverdueSearch,
    ::testing::Values(OverdueCase{"05.03.96", 1996, 3, 5, true},  // due today
                      OverdueCase{"01.01.90", 1996, 3, 5, true},
                      OverdueCase{"06.03.96", 1996, 3, 5, false},
                      OverdueCase{"", 1996, 3, 5, false},  // no return date never is
                      OverdueCase{"31.12.99", 2026, 12, 22, true},
                      OverdueCase{"15.01.27", 2026, 12, 22, false},
                      OverdueCase{"31.12.99", 2000, 1, 1, true},
                      OverdueCase{"22.12.46", 2026, 12, 22, true},   // 1946: 80 years back
                      OverdueCase{"22.12.45", 2026, 12, 22, false},  // 2045: 19 years ahead
                      OverdueCase{"5.3.96", 2026, 12, 22, true}),
    [](const auto& info) {
        // Test names must be unique, and 31.12.99 occurs with two different days, so the day
        // becomes part of the name. Eight digits and the NUL fit the buffer.
        const OverdueCase& c = info.param;
        char today[16];
        std::snprintf(today, sizeof today, "%04d%02d%02d", c.year, c.month, c.day);
        return "Due" + (*c.datum ? testnames::camel(c.datum) : std::string("Nothing")) + "On" +
               today;
    });  // does not convert

TEST_F(Search, ANewSearchReplacesTheOldOneEvenWithoutHits) {
    fillList({{"A", "x"}, {"B", "y"}});
    runSearch({.name = "x"});
    ASSERT_EQ(hits(), "A");
    // No surname contains a z, so the hit A from the first search must be gone, not left standing.
    runSearch({.name = "z"});
    EXPECT_EQ(catalogue.sanfang, nullptr);
}

TEST_F(Search, TheQueryStaysUnchanged) {
    fillList({{"Abc", "x"}});
    Titelarray titel;
    setText(titel, "ABC");
    Namearray name{};
    search::suchdiskriptorarray disk;
    // The query and the title differ in case, so a hit needs folding; the checks after it show
    // that neither the query array nor the record was folded in place.
    Suchen(catalogue, name, titel, disk, 0, search::allCriteria);
    EXPECT_EQ(text(titel), "ABC");
    EXPECT_EQ(text(catalogue.anfang->Titel), "Abc");
    EXPECT_EQ(hits(), "Abc");
}

}  // namespace
