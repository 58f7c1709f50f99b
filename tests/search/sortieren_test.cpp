// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/sortieren.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "model/catalogue.h"
#include "search/fold.h"
#include "search/sorted_order.h"

using namespace model;

namespace {

// A record: its title, its surname, and a mark that tells ties apart.
struct Book {
    const char* titel;
    const char* name;
    const char* mark;
};

class Sorting : public ::testing::Test {
  protected:
    Catalogue catalogue;

    plitrec makeRecord(const Book& b) {
        auto* r = new tlitrec;
        setText(r->Titel, b.titel);
        setText(r->Name, b.name);
        setText(r->Verlag, b.mark);
        return r;
    }
    void fillList(const std::vector<Book>& books) {
        for (const Book& b : books) catalogue.appendRecord(makeRecord(b));
    }
    // The marks from anfang along next; checks on the way that the links agree in
    // both directions and the ends are right.
    std::string marks() {
        std::string s;
        plitrec vorher = nullptr;
        for (plitrec p = catalogue.anfang; p != nullptr; p = p->next) {
            EXPECT_EQ(p->prev, vorher) << text(p->Verlag);
            s += text(p->Verlag);
            vorher = p;
        }
        EXPECT_EQ(catalogue.ende, vorher);
        return s;
    }
};

struct SortCase {
    const char* what;
    std::uint16_t kriterium;
    std::vector<Book> books;
    const char* after;  // marks after one full sort
    const char* again;  // marks after a second one
};

class SortingTheList : public Sorting, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortingTheList, OrdersTheListByTheFoldedKey) {
    const SortCase& f = GetParam();
    catalogue.flag.sortkriterium = model::Sortkriterium{f.kriterium};
    fillList(f.books);
    search::lstsortieren(catalogue);
    EXPECT_EQ(marks(), f.after);
    search::lstsortieren(catalogue);
    EXPECT_EQ(marks(), f.again);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SortingTheList,
    ::testing::Values(
        SortCase{"Empty", 1, {}, "", ""}, SortCase{"One", 1, {{"A", "x", "a"}}, "a", "a"},
        SortCase{"PrefixFirst", 1, {{"Mannheim", "", "2"}, {"Mann", "", "1"}}, "12", "12"},
        SortCase{"UmlautWithItsBaseLetter",
                 1,
                 {{"Zauberberg", "", "3"}, {"Apfel", "", "1"}, {"\xC4rger", "", "2"}},
                 "123",
                 "123"},
        SortCase{"UmlautsTieWithTheirBaseLetters",
                 1,
                 {{"\xE4rger", "", "2"}, {"\xC4rger", "", "1"}, {"Arger", "", "0"}},
                 "012",
                 "210"},
        SortCase{"SharpSAsSS",
                 2,
                 {{"", "Strau\xDF", "3"}, {"", "Strasser", "1"}, {"", "Straub", "2"}},
                 "123",
                 "123"},
        SortCase{"AccentsAsTheirBaseLetters",
                 1,
                 {{"\xC9mile", "", "2"}, {"Eva", "", "3"}, {"Dante", "", "1"}},
                 "123",
                 "123"},
        SortCase{"CaseIgnored", 1, {{"apfel", "", "1"}, {"Apfel", "", "2"}}, "21", "12"},
        SortCase{"MeierAndMeier", 2, {{"t", "Meier", "M"}, {"t", "meier", "m"}}, "mM", "Mm"},
        SortCase{"FirstNameDoesNotCount", 2, {{"", "Mann", "T"}, {"", "Mann", "H"}}, "HT", "TH"},
        SortCase{"ByAuthor",
                 2,
                 {{"a", "Zweig", "z"}, {"b", "Boell", "b"}, {"c", "kafka", "k"}},
                 "bkz",
                 "bkz"},
        SortCase{"OtherKeyLikeTitle",
                 7,
                 {{"c", "a", "3"}, {"a", "c", "1"}, {"b", "b", "2"}},
                 "123",
                 "123"},
        SortCase{"Mixed",
                 1,
                 {{"cherry", "", "c"}, {"Banana", "", "b"}, {"apple", "", "a"}, {"Date", "", "d"}},
                 "abcd",
                 "abcd"}),
    [](const auto& info) { return std::string(info.param.what); });

struct InsertCase {
    const char* what;
    std::uint16_t kriterium;
    std::vector<Book> books;
    Book added;
    const char* after;
};

class SortedInsert : public Sorting, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(SortedInsert, PutsTheRecordBeforeTheFirstThatIsNotSmaller) {
    const InsertCase& f = GetParam();
    catalogue.flag.sortkriterium = model::Sortkriterium{f.kriterium};
    fillList(f.books);
    search::elementeinsortieren(catalogue, makeRecord(f.added));
    EXPECT_EQ(marks(), f.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SortedInsert,
    ::testing::Values(
        InsertCase{"IntoTheEmptyList", 1, {}, {"a", "", "n"}, "n"},
        InsertCase{"CaseDoesNotCount",
                   1,
                   {{"Banana", "", "b"}, {"cherry", "", "c"}},
                   {"apple", "", "a"},
                   "abc"},
        InsertCase{"UmlautWithItsBaseLetter",
                   1,
                   {{"Apfel", "", "a"}, {"Zauberberg", "", "z"}},
                   {"\xC4rger", "", "n"},
                   "anz"},
        InsertCase{"BeforeItsEquals",
                   1,
                   {{"Faust", "", "1"}, {"Faust", "", "2"}},
                   {"Faust", "", "n"},
                   "n12"},
        InsertCase{"AtTheEnd", 1, {{"a", "", "1"}}, {"b", "", "n"}, "1n"},
        InsertCase{"ByAuthor", 2, {{"z", "a", "1"}, {"a", "c", "2"}}, {"m", "b", "n"}, "1n2"},
        InsertCase{
            "OtherKeyLikeTitle", 7, {{"a", "c", "1"}, {"c", "a", "2"}}, {"b", "b", "n"}, "1n2"}),
    [](const auto& info) { return std::string(info.param.what); });

// The insertion sort the list was always sorted with, kept here as the reference for the
// order, ties included: each record goes in front of the first sorted record whose folded
// key is not smaller.
void insertionSortReference(Catalogue& catalogue) {
    // The folded text of a key, compared as unsigned bytes: a prefix comes first.
    auto fold = [](const Titelarray& k) {
        return search::foldedText(std::string_view(k.data(), k.size()));
    };
    auto greater = [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(
            b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) {
                return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
            });
    };
    const model::Sortkriterium k = catalogue.flag.sortkriterium;
    plitrec moving = catalogue.anfang;
    catalogue.anfang = nullptr;
    catalogue.ende = nullptr;
    while (moving != nullptr) {
        const std::string key = fold(search::sortKey(*moving, k));
        plitrec before = nullptr;
        plitrec p = catalogue.anfang;
        while (p != nullptr && greater(key, fold(search::sortKey(*p, k)))) {
            before = p;
            p = p->next;
        }
        const plitrec next = moving->next;
        catalogue.lsteinfuegen(before, p, moving);
        moving = next;
    }
}

std::vector<plitrec> order(const Catalogue& catalogue) {
    std::vector<plitrec> v;
    for (plitrec p = catalogue.anfang; p != nullptr; p = p->next) v.push_back(p);
    return v;
}

void relink(Catalogue& catalogue, const std::vector<plitrec>& v) {
    catalogue.anfang = nullptr;
    catalogue.ende = nullptr;
    for (plitrec p : v) catalogue.appendRecord(p);
}

// A key from few letters of every kind (upper and lower case, umlauts, ß beside s, a
// digit), so that many records tie and folding matters; some fill the whole field
// without a NUL, some carry bytes after their NUL, and some begin with a long common
// part, so that they agree far into the key and tie or differ only at its end.
template <std::size_t N>
void randomKey(std::array<char, N>& a, std::mt19937& rng) {
    static constexpr char letters[] = {'A', 'a', 'B', 'b', '\xC4', '\xE4', 'z', '1', '\xDF', 's'};
    a.fill('\0');
    const unsigned form = rng() % 20;
    if (form == 0) {
        for (char& c : a) c = letters[rng() % 4];
        return;
    }
    std::size_t len = 0;
    if (form <= 4) {
        // 15, 16, 17, 31, 32 or 47 common bytes, then the varying end.
        static constexpr std::size_t common[] = {15, 16, 17, 31, 32, 47};
        len = common[rng() % std::size(common)];
        for (std::size_t i = 0; i < len; ++i) a[i] = i % 3 == 0 ? 'D' : 'e';
    }
    const std::size_t end = len + rng() % 4;
    for (; len < end && len + 1 < N; ++len) a[len] = letters[rng() % sizeof letters];
    if (form == 5 && len + 2 < N) a[len + 1] = letters[rng() % sizeof letters];
}

// The order worked out on several threads, the records then linked in it.
template <unsigned threads>
void sortOnThreads(Catalogue& catalogue) {
    std::vector<plitrec> list;
    for (plitrec p = catalogue.anfang; p != nullptr; p = p->next) list.push_back(p);
    catalogue.relinkInOrder(search::sortedOrder(list, catalogue.flag.sortkriterium, threads));
}

struct RandomCase {
    const char* what;
    std::uint16_t kriterium;
    bool abwaerts;
};

class LikeTheInsertionSort : public Sorting, public ::testing::WithParamInterface<RandomCase> {};

TEST_P(LikeTheInsertionSort, GivesTheSameOrderAlsoOnTies) {
    catalogue.flag.sortkriterium = model::Sortkriterium{GetParam().kriterium};
    catalogue.flag.sortabwaerts = GetParam().abwaerts;
    std::mt19937 rng(12345u + GetParam().kriterium * 7u + (GetParam().abwaerts ? 1u : 0u));
    for (int size : {1, 2, 3, 17, 200, 1500}) {
        catalogue.reset();
        catalogue.flag.sortkriterium = model::Sortkriterium{GetParam().kriterium};
        catalogue.flag.sortabwaerts = GetParam().abwaerts;
        for (int i = 0; i < size; ++i) {
            auto* r = new tlitrec;
            randomKey(r->Titel, rng);
            randomKey(r->Name, rng);
            catalogue.appendRecord(r);
        }
        catalogue.flag.datensatzzahl = static_cast<std::uint32_t>(size);
        // Twice: the second sort starts from a sorted list, whose ties it turns round.
        const std::vector<plitrec> before = order(catalogue);
        std::vector<plitrec> expected[2];
        for (auto& e : expected) {
            insertionSortReference(catalogue);
            e = order(catalogue);
        }
        for (auto sort : {&search::lstsortieren, &search::sortListInPlace, &sortOnThreads<2>,
                          &sortOnThreads<7>}) {
            relink(catalogue, before);
            for (int round = 0; round < 2; ++round) {
                sort(catalogue);
                ASSERT_EQ(order(catalogue), expected[round])
                    << "size " << size << ", round " << round;
                marks();  // checks the links both ways
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LikeTheInsertionSort,
                         ::testing::Values(RandomCase{"TitleDescending", 1, true},
                                           RandomCase{"TitleAscending", 1, false},
                                           RandomCase{"AuthorDescending", 2, true},
                                           RandomCase{"AuthorAscending", 2, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// After a sort the place of a new record is found by halving the list: it must be the
// place the walk from anfang finds, ties and prefixes included, also after records were
// taken out and others put in, and by either key.
TEST_F(Sorting, AnInsertAfterASortFindsThePlaceTheWalkFinds) {
    std::mt19937 rng(4711u);
    for (Sortkriterium kriterium : {Sortkriterium::Titel, Sortkriterium::Name}) {
        catalogue.reset();
        catalogue.flag.sortkriterium = kriterium;
        for (int i = 0; i < 400; ++i) {
            auto* r = new tlitrec;
            randomKey(r->Titel, rng);
            randomKey(r->Name, rng);
            catalogue.appendRecord(r);
        }
        search::lstsortieren(catalogue);
        for (int round = 0; round < 60; ++round) {
            if (round % 3 == 0) catalogue.removeelement(order(catalogue)[rng() % 300], true);
            auto* r = new tlitrec;
            randomKey(r->Titel, rng);
            randomKey(r->Name, rng);
            const auto key = search::foldedKey(search::sortKey(*r, kriterium));
            std::size_t expected = 0;
            for (plitrec p : order(catalogue)) {
                const auto other = search::foldedKey(search::sortKey(*p, kriterium));
                if (std::memcmp(key.data(), other.data(), key.size()) <= 0) break;
                ++expected;
            }
            search::elementeinsortieren(catalogue, r);
            const std::vector<plitrec> now = order(catalogue);
            ASSERT_EQ(std::find(now.begin(), now.end(), r) - now.begin(),
                      static_cast<std::ptrdiff_t>(expected))
                << "key " << static_cast<int>(kriterium) << ", round " << round;
            ASSERT_EQ(catalogue.recordsInOrder(), now);
            marks();
        }
        EXPECT_EQ(catalogue.orderedBy(), search::orderTag(kriterium));
        // A change that may break the order makes it walk again.
        catalogue.lsteinfuegen(nullptr, catalogue.anfang, new tlitrec);
        EXPECT_EQ(catalogue.orderedBy(), 0);
    }
}

TEST_F(Sorting, AnInsertedRecordStandsWhereTheSortPutsIt) {
    fillList({{"Banana", "", "b"}, {"cherry", "", "c"}});
    search::elementeinsortieren(catalogue, makeRecord({"apple", "", "a"}));
    search::lstsortieren(catalogue);
    EXPECT_EQ(marks(), "abc");
}

}  // namespace
