#include "search/sortieren.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "model/litrec.h"

using namespace model;

namespace {

// A record: its title, its surname, and a mark that tells ties apart.
struct Buch {
    const char* titel;
    const char* name;
    const char* marke;
};

class Sorting : public ::testing::Test {
  protected:
    void SetUp() override {
        reset();
        flag = new flagrec;
    }
    void TearDown() override { reset(); }

    static plitrec neu(const Buch& b) {
        auto* r = new tlitrec;
        setText(r->Titel, b.titel);
        setText(r->Name, b.name);
        setText(r->Verlag, b.marke);
        return r;
    }
    static void fuelle(const std::vector<Buch>& buecher) {
        for (const Buch& b : buecher) appendRecord(neu(b));
    }
    // The marks from anfang along next; checks on the way that the links agree in
    // both directions and the ends are right.
    static std::string marken() {
        std::string s;
        plitrec vorher = nullptr;
        for (plitrec p = anfang; p != nullptr; p = p->next) {
            EXPECT_EQ(p->prev, vorher) << text(p->Verlag);
            s += text(p->Verlag);
            vorher = p;
        }
        EXPECT_EQ(ende, vorher);
        return s;
    }
};

struct Sortierfall {
    const char* was;
    std::uint16_t kriterium;
    std::vector<Buch> buecher;
    const char* danach;   // marks after one full sort
    const char* nochmal;  // marks after a second one
};

class SortingTheList : public Sorting, public ::testing::WithParamInterface<Sortierfall> {};

TEST_P(SortingTheList, OrdersTheListByTheFoldedKey) {
    const Sortierfall& f = GetParam();
    flag->sortkriterium = f.kriterium;
    fuelle(f.buecher);
    search::lstsortieren();
    EXPECT_EQ(marken(), f.danach);
    search::lstsortieren();
    EXPECT_EQ(marken(), f.nochmal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SortingTheList,
    ::testing::Values(
        Sortierfall{"Empty", 1, {}, "", ""}, Sortierfall{"One", 1, {{"A", "x", "a"}}, "a", "a"},
        Sortierfall{"PrefixFirst", 1, {{"Mannheim", "", "2"}, {"Mann", "", "1"}}, "12", "12"},
        Sortierfall{"UmlautAfterZ", 1, {{"\xC4rger", "", "2"}, {"zebra", "", "1"}}, "12", "12"},
        Sortierfall{
            "UmlautsNotFolded", 1, {{"\xE4rger", "", "2"}, {"\xC4rger", "", "1"}}, "12", "12"},
        Sortierfall{"CaseIgnored", 1, {{"apfel", "", "1"}, {"Apfel", "", "2"}}, "21", "12"},
        Sortierfall{"MeierAndMeier", 2, {{"t", "Meier", "M"}, {"t", "meier", "m"}}, "mM", "Mm"},
        Sortierfall{"FirstNameDoesNotCount", 2, {{"", "Mann", "T"}, {"", "Mann", "H"}}, "HT", "TH"},
        Sortierfall{"ByAuthor",
                    2,
                    {{"a", "Zweig", "z"}, {"b", "Boell", "b"}, {"c", "kafka", "k"}},
                    "bkz",
                    "bkz"},
        Sortierfall{"OtherKeyLikeTitle",
                    7,
                    {{"c", "a", "3"}, {"a", "c", "1"}, {"b", "b", "2"}},
                    "123",
                    "123"},
        Sortierfall{
            "Mixed",
            1,
            {{"cherry", "", "c"}, {"Banana", "", "b"}, {"apple", "", "a"}, {"Date", "", "d"}},
            "abcd",
            "abcd"}),
    [](const auto& info) { return std::string(info.param.was); });

struct Einfuegefall {
    const char* was;
    std::uint16_t kriterium;
    std::vector<Buch> buecher;
    Buch neu;
    const char* danach;
};

class SortedInsert : public Sorting, public ::testing::WithParamInterface<Einfuegefall> {};

TEST_P(SortedInsert, PutsTheRecordBeforeTheFirstThatIsNotSmaller) {
    const Einfuegefall& f = GetParam();
    flag->sortkriterium = f.kriterium;
    fuelle(f.buecher);
    search::elementeinsortieren(neu(f.neu));
    EXPECT_EQ(marken(), f.danach);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SortedInsert,
    ::testing::Values(
        Einfuegefall{"IntoTheEmptyList", 1, {}, {"a", "", "n"}, "n"},
        Einfuegefall{"UpperBeforeLower",
                     1,
                     {{"Banana", "", "b"}, {"cherry", "", "c"}},
                     {"apple", "", "a"},
                     "bac"},
        Einfuegefall{"BeforeItsEquals",
                     1,
                     {{"Faust", "", "1"}, {"Faust", "", "2"}},
                     {"Faust", "", "n"},
                     "n12"},
        Einfuegefall{"AtTheEnd", 1, {{"a", "", "1"}}, {"b", "", "n"}, "1n"},
        Einfuegefall{"ByAuthor", 2, {{"z", "a", "1"}, {"a", "c", "2"}}, {"m", "b", "n"}, "1n2"},
        Einfuegefall{
            "OtherKeyLikeTitle", 7, {{"a", "c", "1"}, {"c", "a", "2"}}, {"b", "b", "n"}, "1n2"}),
    [](const auto& info) { return std::string(info.param.was); });

// The insertion sort the list was always sorted with, kept here as the reference for the
// order, ties included: each record goes in front of the first sorted record whose folded
// key is not smaller.
void insertionSortReference() {
    auto fold = [](Titelarray k) {
        for (char& c : k)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return k;
    };
    auto greater = [](const Titelarray& a, const Titelarray& b) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            const auto x = static_cast<unsigned char>(a[i]);
            const auto y = static_cast<unsigned char>(b[i]);
            if (x != y) return x > y;
            if (x == 0) return false;
        }
        return false;
    };
    const std::uint16_t k = flag->sortkriterium;
    plitrec moving = anfang;
    anfang = nullptr;
    ende = nullptr;
    while (moving != nullptr) {
        const Titelarray key = fold(search::sortKey(*moving, k));
        plitrec before = nullptr;
        plitrec p = anfang;
        while (p != nullptr && greater(key, fold(search::sortKey(*p, k)))) {
            before = p;
            p = p->next;
        }
        const plitrec next = moving->next;
        lsteinfuegen(before, p, moving);
        moving = next;
    }
}

std::vector<plitrec> order() {
    std::vector<plitrec> v;
    for (plitrec p = anfang; p != nullptr; p = p->next) v.push_back(p);
    return v;
}

void relink(const std::vector<plitrec>& v) {
    anfang = nullptr;
    ende = nullptr;
    for (plitrec p : v) appendRecord(p);
}

// A key from few letters of every kind (upper and lower case, umlauts, a digit), so that
// many records tie and case folding matters; some fill the whole field without a NUL,
// some carry bytes after their NUL.
template <std::size_t N>
void randomKey(std::array<char, N>& a, std::mt19937& rng) {
    static constexpr char letters[] = {'A', 'a', 'B', 'b', '\xC4', '\xE4', 'z', '1'};
    a.fill('\0');
    const unsigned form = rng() % 20;
    if (form == 0) {
        for (char& c : a) c = letters[rng() % 4];
        return;
    }
    const std::size_t len = rng() % 4;
    for (std::size_t i = 0; i < len; ++i) a[i] = letters[rng() % sizeof letters];
    if (form == 1) a[len + 1] = letters[rng() % sizeof letters];
}

struct Zufallsfall {
    const char* was;
    std::uint16_t kriterium;
    bool abwaerts;
};

class LikeTheInsertionSort : public Sorting, public ::testing::WithParamInterface<Zufallsfall> {};

TEST_P(LikeTheInsertionSort, GivesTheSameOrderAlsoOnTies) {
    flag->sortkriterium = GetParam().kriterium;
    flag->sortabwaerts = GetParam().abwaerts;
    std::mt19937 rng(12345u + GetParam().kriterium * 7u + (GetParam().abwaerts ? 1u : 0u));
    for (int size : {1, 2, 3, 17, 200, 1500}) {
        reset();
        flag = new flagrec;
        flag->sortkriterium = GetParam().kriterium;
        flag->sortabwaerts = GetParam().abwaerts;
        for (int i = 0; i < size; ++i) {
            auto* r = new tlitrec;
            randomKey(r->Titel, rng);
            randomKey(r->Name, rng);
            appendRecord(r);
        }
        flag->datensatzzahl = static_cast<std::uint32_t>(size);
        for (auto sort : {&search::lstsortieren, &search::sortListInPlace}) {
            const std::vector<plitrec> before = order();
            // Twice: the second sort starts from a sorted list, whose ties it turns round.
            for (int round = 0; round < 2; ++round) {
                const std::vector<plitrec> start = order();
                insertionSortReference();
                const std::vector<plitrec> expected = order();
                relink(start);
                sort();
                ASSERT_EQ(order(), expected) << "size " << size << ", round " << round;
                marken();  // checks the links both ways
            }
            relink(before);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LikeTheInsertionSort,
                         ::testing::Values(Zufallsfall{"TitleDescending", 1, true},
                                           Zufallsfall{"TitleAscending", 1, false},
                                           Zufallsfall{"AuthorDescending", 2, true},
                                           Zufallsfall{"AuthorAscending", 2, false}),
                         [](const auto& info) { return std::string(info.param.was); });

TEST_F(Sorting, ResortingAfterAnInsertBringsLowerCaseForward) {
    fuelle({{"Banana", "", "b"}, {"cherry", "", "c"}});
    search::elementeinsortieren(neu({"apple", "", "a"}));
    search::lstsortieren();
    EXPECT_EQ(marken(), "abc");
}

}  // namespace
