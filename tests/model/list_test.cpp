// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/catalogue.h"

using namespace model;

namespace {

// A list of named records; names are single letters in the title.
class ListTest : public ::testing::Test {
  protected:
    Catalogue catalogue;

    // The record starts outside the list; appendRecord or lsteinfuegen links it in. setText cuts
    // the name to the capacity of Titel, which single letters never reach.
    plitrec make(const char* name) {
        auto* r = new tlitrec;
        setText(r->Titel, name);
        return r;
    }
    // The list, and its vector made at once, so that the change a test makes meets
    // a vector that must follow it.
    void build(const std::string& names) {
        // The temporary string lives until the end of the full expression, so the pointer stays
        // good while make copies the letter. "ABC" gives three records in that order.
        for (char c : names) catalogue.appendRecord(make(std::string(1, c).c_str()));
        catalogue.recordsInOrder();
    }
    // Walks the links rather than the vector, so a lookup does not bring the vector up to date
    // behind a test's back. The first match wins, and an unknown letter gives nullptr.
    plitrec find(char c) {
        for (plitrec p = catalogue.anfang; p != nullptr; p = p->next)
            if (text(p->Titel) == std::string(1, c)) return p;
        return nullptr;
    }
    // The list read forwards, after checking every link in both directions.
    std::string order() {
        std::string s;
        // Both ends are null or neither is. The checks here are EXPECT_ because ASSERT_ needs a
        // function that returns void.
        EXPECT_EQ(catalogue.anfang == nullptr, catalogue.ende == nullptr);
        if (catalogue.anfang) {
            EXPECT_EQ(catalogue.anfang->prev, nullptr);
        }
        if (catalogue.ende) {
            EXPECT_EQ(catalogue.ende->next, nullptr);
        }
        // Trails one step behind p, so each prev can be compared with the record just left. After
        // the loop it must be the tail; on an empty list both are null.
        plitrec last = nullptr;
        for (plitrec p = catalogue.anfang; p != nullptr; p = p->next) {
            EXPECT_EQ(p->prev, last);
            s += text(p->Titel);
            last = p;
        }
        EXPECT_EQ(last, catalogue.ende);
        std::string inVector;
        for (plitrec p : catalogue.recordsInOrder()) inVector += text(p->Titel);
        EXPECT_EQ(inVector, s) << "the vector of the list";
        return s;
    }
};

// The letters name the neighbours X is to stand between: before is the one on its left, after the
// one on its right.
struct InsertCase {
    const char* start;
    char before;  // 0: nil
    char after;   // 0: nil
    const char* expected;
};

// ListTest already brings ::testing::Test, so only the parameter interface is added, not
// TestWithParam, which would bring a second Test base.
class InsertTest : public ListTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(InsertTest, LinksBetweenNeighbours) {
    const InsertCase& c = GetParam();
    build(c.start);
    plitrec x = make("X");
    catalogue.lsteinfuegen(c.before ? find(c.before) : nullptr, c.after ? find(c.after) : nullptr,
                           x);
    EXPECT_EQ(order(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, InsertTest,
                         ::testing::Values(InsertCase{"", 0, 0, "X"},        // empty list
                                           InsertCase{"AB", 0, 'A', "XAB"},  // new head
                                           InsertCase{"AB", 'B', 0, "ABX"},  // new tail
                                           InsertCase{"AB", 'A', 'B', "AXB"}),
                         [](const auto& info) {
                             // An empty start would leave a gap in the name, so it reads
                             // "EmptyGivesX". The three "AB" cases stay distinct through their
                             // expected order, as names must be unique within a suite.
                             const InsertCase& c = info.param;
                             return std::string(*c.start ? c.start : "Empty") + "Gives" +
                                    c.expected;
                         });

// The cases remove the sole record, the head, the tail and one from the middle, since each changes
// different ends and links.
struct RemoveCase {
    const char* start;
    char victim;
    const char* expected;
};

class RemoveTest : public ListTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveTest, UnlinksAndReleases) {
    const RemoveCase& c = GetParam();
    build(c.start);
    catalogue.removeelement(find(c.victim), true);
    EXPECT_EQ(order(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoveTest,
                         ::testing::Values(RemoveCase{"A", 'A', ""}, RemoveCase{"ABC", 'A', "BC"},
                                           RemoveCase{"ABC", 'C', "AB"},
                                           RemoveCase{"ABC", 'B', "AC"}),
                         [](const auto& info) {
                             const RemoveCase& c = info.param;
                             return std::string("Remove") + c.victim + "From" + c.start;
                         });

// With false the record stays alive and still points at A and C, although the list is now A, C, D.
// Inserting it after D has to replace both old links, or order() would find a wrong prev or run on
// past B.
TEST_F(ListTest, RemovedRecordKeepsItsLinksAndCanBeInsertedElsewhere) {
    build("ABCD");
    plitrec b = find('B');
    catalogue.removeelement(b, false);
    EXPECT_EQ(text(b->Titel), "B");
    EXPECT_EQ(b->prev, find('A'));
    EXPECT_EQ(b->next, find('C'));
    catalogue.lsteinfuegen(find('D'), nullptr, b);
    EXPECT_EQ(order(), "ACDB");
}

// The list goes ABCD, XABCD, XACD, XACDE, XACD. Nothing asks for the vector between the steps, so
// it has to take in all five changes by the time order() reads it.
TEST_F(ListTest, TheVectorFollowsAChainOfChanges) {
    build("ABC");
    catalogue.appendRecord(make("D"));
    catalogue.lsteinfuegen(nullptr, catalogue.anfang, make("X"));
    catalogue.removeelement(find('B'), true);
    catalogue.appendRecord(make("E"));
    catalogue.removeelement(catalogue.ende, true);
    EXPECT_EQ(order(), "XACD");
}

TEST_F(ListTest, ListOperationsLeaveTheCountAlone) {
    // Any value the operations would not arrive at themselves will do: two appends, an insertion
    // and a removal leave two records, yet 7 must stand. Keeping the count is up to the callers.
    catalogue.flag.datensatzzahl = 7;
    build("AB");
    catalogue.lsteinfuegen(nullptr, catalogue.anfang, make("X"));
    catalogue.removeelement(catalogue.anfang, true);
    EXPECT_EQ(catalogue.flag.datensatzzahl, 7);
}

TEST_F(ListTest, ReleasingEmptiesBothLists) {
    build("ABC");
    catalogue.sanfang = catalogue.newHit(catalogue.anfang);
    catalogue.sanfang = catalogue.newHit(catalogue.ende, catalogue.sanfang);
    // Hits point at records, so they go first, while those records still exist.
    catalogue.releaseHits();
    catalogue.releaseRecords();
    EXPECT_EQ(catalogue.sanfang, nullptr);
    EXPECT_EQ(order(), "");
}

TEST(TextTest, ReadingIsBoundedByTheArrayAndWritingCutsToItsCapacity) {
    Abgdatumarray a;
    a.fill('9');  // no NUL anywhere, as in a hostile file
    EXPECT_EQ(text(a), std::string(10, '9'));
    setText(a, "01.02.2026 and more");
    EXPECT_EQ(text(a), "01.02.202");
    EXPECT_EQ(a[9], '\0');
    // The array held "01.02.202" before, so the NUL at index 5, where a dot stood, shows that the
    // rest is cleared and not just ended after the x.
    setText(a, "x");
    EXPECT_EQ(a[1], '\0');
    EXPECT_EQ(a[5], '\0');
}

}  // namespace
