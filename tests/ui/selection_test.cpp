// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/program.h"

using namespace ids;
using namespace platform;

namespace uitest {
namespace {

// An open catalogue of the records A, B, C (list order), or ten records A to J.
class Selection : public Program {
  protected:
    void openABC(int count = 3) {
        std::vector<fixture::Fields> records;
        for (int i = 0; i < count; ++i) records.push_back(book(std::string(1, char('A' + i)), "x"));
        openCatalogue(catalogue("abc.lit", "", records), "");
        ASSERT_NE(window(), nullptr);
    }
    model::plitrec recordTitled(char c) {
        for (model::plitrec p = shown().anfang; p; p = p->next)
            if (model::text(p->Titel) == std::string(1, c)) return p;
        return nullptr;
    }
    // Shows the hit list of the given titles, in this order.
    void hits(const std::string& titel) {
        shown().releaseHits();
        for (auto it = titel.rbegin(); it != titel.rend(); ++it)
            shown().sanfang = new model::tsuchrec{shown().sanfang, recordTitled(*it)};
        shown().flag.suche_ein = true;
    }
    std::string currentTitle() {
        return shown().flag.pAktiver_Datensatz
                   ? std::string(model::text(shown().flag.pAktiver_Datensatz->Titel))
                   : "-";
    }
};

struct KeyCase {
    bool abwaerts;
    const char* hits;   // "" : the full list is shown
    char currentTitle;  // '-': no current record
    unsigned taste;
    const char* after;
};

class SelectionKeys : public Selection, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SelectionKeys, MoveTheSelectionInTheShownOrder) {
    const KeyCase& t = GetParam();
    openABC();
    shown().flag.sortabwaerts = t.abwaerts;
    if (*t.hits) hits(t.hits);
    shown().flag.pAktiver_Datensatz =
        t.currentTitle == '-' ? nullptr : recordTitled(t.currentTitle);
    window()->WMkeydown(Message{t.taste});
    EXPECT_EQ(currentTitle(), t.after);
}

constexpr unsigned kUp = VK_UP, kDown = VK_DOWN;

INSTANTIATE_TEST_SUITE_P(
    Cases, SelectionKeys,
    ::testing::Values(KeyCase{true, "", 'A', kDown, "B"}, KeyCase{true, "", 'C', kDown, "C"},
                      KeyCase{true, "", 'A', kUp, "A"}, KeyCase{true, "", 'B', kUp, "A"},
                      KeyCase{false, "", 'C', kDown, "B"},  // shown C, B, A
                      KeyCase{false, "", 'A', kDown, "A"}, KeyCase{false, "", 'B', kUp, "C"},
                      KeyCase{true, "CA", 'C', kDown, "A"}, KeyCase{true, "CA", 'A', kDown, "A"},
                      KeyCase{true, "CA", 'A', kUp, "C"},
                      KeyCase{true, "CA", 'B', kUp, "A"},    // not a hit: the last hit
                      KeyCase{true, "CA", 'B', kDown, "B"},  // not a hit: stays
                      KeyCase{true, "", 'B', 0x41, "B"},     // another key
                      KeyCase{true, "", '-', kDown, "-"}),
    [](const auto& info) {
        const KeyCase& t = info.param;
        auto record = [](std::string_view r) {
            return r == "-" ? std::string("None") : std::string(r);
        };
        const std::string shown = *t.hits      ? std::string("Hits") + t.hits
                                  : t.abwaerts ? "ListABC"
                                               : "ListCBA";
        const char* key = t.taste == kDown ? "Down" : t.taste == kUp ? "Up" : "OtherKey";
        return shown + "From" + record(std::string_view(&t.currentTitle, 1)) + key + "To" +
               record(t.after);
    });

TEST_F(Selection, TheViewScrollsOneRowPerKeyWithinItsRange) {
    openABC();
    auto* s = window()->Scroller.get();
    window()->WMkeydown(Message{kUp});
    EXPECT_EQ(s->YPos, 0);
    for (int i = 0; i < 5; ++i) window()->WMkeydown(Message{kDown});
    EXPECT_EQ(s->YPos, 3);
    EXPECT_EQ(currentTitle(), "C");
}

struct ClickCase {
    const char* hits;
    int scroll;
    int y;
    char after;
};

class SelectionClicks : public Selection, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(SelectionClicks, SelectTheRowUnderTheMouse) {
    const ClickCase& k = GetParam();
    openABC(10);
    if (*k.hits) hits(k.hits);
    window()->Scroller->ScrollTo(0, k.scroll);
    shown().flag.pAktiver_Datensatz = recordTitled('A');
    window()->wmlbuttondown(Message{0, 300, k.y});
    EXPECT_EQ(currentTitle(), std::string(1, k.after));
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectionClicks,
                         ::testing::Values(ClickCase{"", 0, 45, 'B'},    // second row
                                           ClickCase{"", 0, 10, 'A'},    // header band
                                           ClickCase{"", 0, 219, 'J'},   // last row
                                           ClickCase{"", 0, 220, 'A'},   // below the last
                                           ClickCase{"", 2, 45, 'D'},    // scrolled by two
                                           ClickCase{"DE", 0, 45, 'E'},  // second hit
                                           ClickCase{"DE", 0, 125, 'A'}  // row 5 of 2 hits
                                           ),
                         [](const auto& info) {
                             const ClickCase& k = info.param;
                             std::string n = "ClickAtY" + std::to_string(k.y);
                             if (k.scroll != 0) n += "ScrolledBy" + std::to_string(k.scroll);
                             if (*k.hits) n += std::string("InHits") + k.hits;
                             return n + "Selects" + k.after;
                         });

}  // namespace
}  // namespace uitest
