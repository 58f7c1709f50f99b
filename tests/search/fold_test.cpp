// SPDX-License-Identifier: GPL-3.0-or-later
// The folding that search and sort share: letters as a German reader looks for them.
#include "search/fold.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/litrec.h"
#include "tests/names.h"

namespace {

// Runs the folding of Windows-1252 text through a table of inputs and then compares whole folded
// keys byte by byte. Each table row feeds one string to foldedText and expects an exact result, so
// both the letter changed and the length it grows to are pinned. The key test then checks the
// ordering that memcmp gives.
struct FoldCase {
    const char* what;
    const char* text;  // Windows-1252
    const char* folded;
};

class Folding : public ::testing::TestWithParam<FoldCase> {};

TEST_P(Folding, GivesTheBaseLettersInLowerCase) {
    EXPECT_EQ(search::foldedText(GetParam().text), GetParam().folded);
}

// The sharp s row splits its literal because a hex escape takes in every hex digit after it:
// written in one piece, the e would join \xDF.
INSTANTIATE_TEST_SUITE_P(
    Cases, Folding,
    ::testing::Values(FoldCase{"AToZ", "AZaz", "azaz"},
                      FoldCase{"Umlauts", "\xC4\xD6\xDC\xE4\xF6\xFC", "aouaou"},
                      FoldCase{"SharpS",
                               "Stra\xDF"
                               "e",
                               "strasse"},
                      FoldCase{"Accents", "\xC0\xC9\xCE\xD5\xD9\xE7\xF1\xFD\xFF", "aeioucnyy"},
                      FoldCase{"Ligatures", "\xC6\xE6\x8C\x9C", "aeaeoeoe"},
                      FoldCase{"CaronAndStroke", "\x8A\x9E\xD8\xF8", "szoo"},
                      FoldCase{"OthersStay", "1 .,-_[`~\xD7\xF7\xB5\xAA\x80",
                               "1 .,-_[`~\xD7\xF7\xB5\xAA\x80"}),
    testnames::by(&FoldCase::what));

TEST(FoldedKey, OrdersAsTheFoldedTextsAndHoldsAFieldFullOfSharpS) {
    model::Titelarray full;
    full.fill('\xDF');  // no NUL at all: the whole field, twice as long folded
    const auto key = search::foldedKey(full);
    EXPECT_EQ(std::string(key.data(), key.size()), std::string(2 * full.size(), 's'));

    model::Titelarray a{}, b{};
    model::setText(a, "Mann");
    model::setText(b, "MANNHEIM");
    const auto ka = search::foldedKey(a), kb = search::foldedKey(b);
    // Memcmp runs over the full key length, so the bytes after "mann" must rank below the h of
    // "mannheim".
    EXPECT_LT(std::memcmp(ka.data(), kb.data(), ka.size()), 0);  // a prefix first
    model::setText(b, "m\xC4nn");
    const auto kc = search::foldedKey(b);
    EXPECT_EQ(std::memcmp(ka.data(), kc.data(), ka.size()), 0);
}

}  // namespace
