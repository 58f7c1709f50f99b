// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/catalogue.h"
#include "model/cp1252.h"
#include "search/fold.h"
#include "search/suchen.h"
#include "tests/names.h"

using namespace model;

namespace {

struct Book {
    const char* titel;  // UTF-8, stored as Windows-1252
    const char* name = "";
    const char* verlag = "";
    const char* vorname = "";
    const char* disk = "";
};

std::string cp(const char* utf8) {
    return model::utf8ToCp1252(utf8).value();
}

plitrec makeBook(const Book& b) {
    auto* r = new tlitrec;
    setText(r->Titel, cp(b.titel));
    setText(r->Name, cp(b.name));
    setText(r->Verlag, cp(b.verlag));
    setText(r->Vorname, cp(b.vorname));
    setText(r->diskriptor[1], cp(b.disk));
    return r;
}

class FilterTest : public ::testing::Test {
  protected:
    Catalogue catalogue;
    search::Filter filter;

    void fill(const std::vector<Book>& books) {
        for (const Book& b : books) catalogue.appendRecord(makeBook(b));
    }
    // The titles of the hits in hit-list order, separated by '|'.
    std::string hits() {
        std::string s;
        for (psuchrec h = catalogue.sanfang; h != nullptr; h = h->next) {
            if (!s.empty()) s += '|';
            s += model::cp1252ToUtf8(text(h->pElement->Titel));
        }
        return s;
    }
    std::size_t type(const char* utf8) { return filter.apply(catalogue, cp(utf8)); }
};

// One keystroke after the other: the text in the field and the hits it shows.
struct Step {
    const char* text;
    const char* hits;
};

struct Case {
    const char* what;
    std::vector<Book> books;
    std::vector<Step> steps;
};

const std::vector<Book> shelf = {
    {"Der Garten", "Hoffmann", "Rowohlt"},
    {"Gartenbau", "Meyer", "Ulmer"},
    {"Über die Zeit", "Mann", "Fischer", "Thomas"},
    {"Die Straße", "Gärtner", "Suhrkamp"},
    {"Rom", "Ab", "Cd", "", "Garten"},
};

const Case cases[] = {
    {"typing narrows and erasing widens again",
     shelf,
     {{"g", "Der Garten|Gartenbau|Die Straße"},
      {"ga", "Der Garten|Gartenbau|Die Straße"},
      {"gar", "Der Garten|Gartenbau|Die Straße"},
      {"gart", "Der Garten|Gartenbau|Die Straße"},
      {"garte", "Der Garten|Gartenbau"},
      {"garten", "Der Garten|Gartenbau"},
      {"gartenb", "Gartenbau"},
      {"gartenbx", ""},
      {"gartenb", "Gartenbau"},
      {"gar", "Der Garten|Gartenbau|Die Straße"},
      {"", ""}}},
    {"title, surname and publisher are looked at, first name and keywords are not",
     shelf,
     {{"hoff", "Der Garten"},
      {"ulmer", "Gartenbau"},
      {"thomas", ""},
      {"rom", "Rom"},  // the title; its keyword Garten did not count above either
      {"rowohlt", "Der Garten"}}},
    {"folds as the search does",
     shelf,
     {{"UEBER", ""},
      {"uber", "Über die Zeit"},
      {"STRASSE", "Die Straße"},
      {"gärt", "Der Garten|Gartenbau|Die Straße"}}},
    {"a text that is neither longer nor shorter starts anew",
     shelf,
     {{"mann", "Der Garten|Über die Zeit"}, {"meyer", "Gartenbau"}, {"fischer", "Über die Zeit"}}},
    {"a text across two fields is found in neither", shelf, {{"abcd", ""}, {"bc", ""}}},
};

class FilterCases : public FilterTest, public ::testing::WithParamInterface<Case> {};

TEST_P(FilterCases, ShowTheBooksThatContainTheText) {
    const Case& c = GetParam();
    fill(c.books);
    for (const Step& s : c.steps) {
        const std::size_t n = type(s.text);
        EXPECT_EQ(hits(), s.hits) << "after typing \"" << s.text << "\"";
        std::size_t listed = 0;
        for (psuchrec h = catalogue.sanfang; h != nullptr; h = h->next) ++listed;
        EXPECT_EQ(n, listed) << "after typing \"" << s.text << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FilterCases, ::testing::ValuesIn(cases),
                         testnames::by(&Case::what));

// The hits run as the window lists the books, also once the direction has turned.
TEST_F(FilterTest, HitsRunInTheDirectionTheCatalogueIsShown) {
    fill({{"A1"}, {"B"}, {"A2"}});
    EXPECT_EQ(type("a"), 2u);
    EXPECT_EQ(hits(), "A1|A2");
    catalogue.flag.sortabwaerts = false;
    EXPECT_EQ(type("a"), 2u);
    EXPECT_EQ(hits(), "A2|A1");
    EXPECT_EQ(type("a2"), 1u);
    EXPECT_EQ(type("a"), 2u);
    EXPECT_EQ(hits(), "A2|A1");
}

// What changed the lists since the last keystroke (a new book, a deleted one, a search)
// is seen by the next one, which looks at every book again.
TEST_F(FilterTest, TheNextKeystrokeSeesWhatChangedTheListsMeanwhile) {
    fill({{"Garten"}, {"Gartenbau"}});
    type("gar");
    catalogue.appendRecord(makeBook({"Gartenlaube"}));
    EXPECT_EQ(type("gart"), 3u);
    EXPECT_EQ(hits(), "Garten|Gartenbau|Gartenlaube");

    // A search made a hit list of its own: the filter replaces it whole.
    model::Titelarray titel{};
    setText(titel, "bau");
    search::Suchen(catalogue, {}, titel, {}, 0, search::allCriteria);
    EXPECT_EQ(hits(), "Gartenbau");
    EXPECT_EQ(type("garte"), 3u);
    EXPECT_EQ(hits(), "Garten|Gartenbau|Gartenlaube");

    // Every list change counts, so that a window's index of the rows is built anew.
    const std::uint64_t before = catalogue.listVersion;
    type("garten");
    EXPECT_GT(catalogue.listVersion, before);
}

// The filter keeps the fields folded; what it finds is what folding each field as the
// search does finds: for every byte, fields of every length up to full ones without a
// NUL, bytes above 0x7F anywhere in them, and the bytes around A to Z.
TEST_F(FilterTest, FindsWhatTheSearchsFoldingFinds) {
    const std::string alphabet = cp("AZ@[`{az09 ÄäÖöÜüßÉéÆæÞþŒœŠšŸÿ") + "\x80\x81\x7F\xFF\x01";
    std::uint32_t seed = 1;
    const auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const auto randomText = [&](auto& field) {
        const std::size_t length = next() % (field.size() + 1);  // field.size(): no NUL
        for (std::size_t i = 0; i < field.size(); ++i)
            field[i] = i < length ? alphabet[next() % alphabet.size()] : '\0';
    };
    for (int i = 0; i < 3000; ++i) {
        auto* r = new tlitrec;
        randomText(r->Titel);
        randomText(r->Name);
        randomText(r->Verlag);
        catalogue.appendRecord(r);
    }
    std::vector<std::string> texts;
    for (int b = 1; b < 256; ++b) texts.emplace_back(1, static_cast<char>(b));
    for (int i = 0; i < 200; ++i) {
        const plitrec r = catalogue.recordsInOrder()[next() % 3000];
        const std::string title(model::text(r->Titel));
        if (title.size() < 3) continue;
        texts.push_back(title.substr(next() % (title.size() - 2), 2 + next() % 2));
    }
    for (const std::string& t : texts) {
        const std::string folded = search::foldedText(t);
        std::size_t expected = 0;
        for (plitrec p = catalogue.anfang; p != nullptr; p = p->next)
            if (!folded.empty() && search::filterMatches(*p, folded)) ++expected;
        EXPECT_EQ(filter.apply(catalogue, t), expected)
            << "byte " << int(static_cast<unsigned char>(t[0]));
    }
}

// Above some tens of thousands of books the looking is split among threads, and after a
// sort the records are read in the order in which they lie in memory; the hits are the
// same, in the same order, as one plain pass along the list finds them: on the list as
// it was filled, shuffled, and after books were added and taken out of the shuffled one.
TEST_F(FilterTest, ManyBooksGiveTheHitsOfOnePlainPass) {
    const char* words[] = {"Garten", "Haus", "Gartenhaus", "Wald", "Hausgarten", "Feld"};
    constexpr int n = 50000;
    const auto book = [&](int i) {
        auto* r = new tlitrec;
        setText(r->Titel, std::string(words[i % 6]) + " " + std::to_string(i));
        setText(r->Name, i % 7 == 0 ? "Gartner" : "Meier");
        setText(r->Verlag, i % 11 == 0 ? cp("Weiß") : "");
        return r;
    };
    for (int i = 0; i < n; ++i) catalogue.appendRecord(book(i));
    const auto check = [&](const char* arrangement) {
        for (const bool forward : {true, false}) {
            catalogue.flag.sortabwaerts = forward;
            for (const char* text : {"g", "ga", "garten", "gartenh", "garten", "haus", "ss", ""}) {
                std::vector<plitrec> expected;
                const std::string folded = search::foldedText(cp(text));
                if (!folded.empty())
                    for (plitrec p = forward ? catalogue.anfang : catalogue.ende; p != nullptr;
                         p = forward ? p->next : p->prev)
                        if (search::filterMatches(*p, folded)) expected.push_back(p);
                const std::size_t count = type(text);
                std::vector<plitrec> got;
                for (psuchrec h = catalogue.sanfang; h != nullptr; h = h->next)
                    got.push_back(h->pElement);
                EXPECT_EQ(count, expected.size()) << arrangement << ": " << text;
                EXPECT_EQ(got, expected)
                    << arrangement << ": " << text << (forward ? "" : ", the other way round");
            }
        }
    };
    check("as filled");

    std::vector<plitrec> order = catalogue.recordsInOrder();
    std::uint32_t seed = 7;
    for (std::size_t i = order.size(); i > 1; --i) {
        seed = seed * 1664525u + 1013904223u;
        std::swap(order[i - 1], order[seed % i]);
    }
    catalogue.relinkInOrder(std::move(order));
    ASSERT_FALSE(catalogue.recordsInMemoryOrder().empty());
    check("shuffled");

    for (int i = 0; i < 200; ++i) {
        const plitrec gone = catalogue.recordsInOrder()[static_cast<std::size_t>(i) * 97];
        catalogue.removeelement(gone, true);
        catalogue.insertInOrder(static_cast<std::size_t>(i) * 131, book(n + i));
    }
    ASSERT_FALSE(catalogue.recordsInMemoryOrder().empty());
    check("shuffled and changed");
}

}  // namespace
