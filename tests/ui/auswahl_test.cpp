/*
 * Checks how the arrow keys and mouse clicks choose the current record, in the full list, in
 * reverse order and in a hit list. The fixture opens a catalogue of books titled with single
 * letters, and the tests then set the shared model state (flag and the hit list) directly. They
 * call the window's message handlers without an event loop and read the result back as a title
 * through aktiv(). The catalogue has to be open first, since satz() and treffer() look up its
 * records.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/program.h"

using namespace ids;
using namespace platform;
using model::flag;

namespace uitest {
namespace {

// An open catalogue of the records A, B, C (list order), or ten records A to J.
class Selection : public Program {
  protected:
    // Titles count up from A, so 10 gives A to J.
    void oeffneABC(int anzahl = 3) {
        std::vector<fixture::Fields> saetze;
        for (int i = 0; i < anzahl; ++i) saetze.push_back(buch(std::string(1, char('A' + i)), "x"));
        oeffnen(katalog("abc.lit", "", saetze), "");
        ASSERT_NE(fenster(), nullptr);
    }
    // Returns the catalogue's own record, not a copy, or nullptr if no title matches.
    model::plitrec satz(char c) {
        for (model::plitrec p = model::anfang; p; p = p->next)
            if (model::text(p->Titel) == std::string(1, c)) return p;
        return nullptr;
    }
    // Shows the hit list of the given titles, in this order.
    void treffer(const std::string& titel) {
        // The old hits go first. New ones are put at the front, so the titles are taken from the
        // back: for "CA" first A, then C before it, which leaves C, A.
        model::releaseHits();
        for (auto it = titel.rbegin(); it != titel.rend(); ++it)
            model::sanfang = new model::tsuchrec{model::sanfang, satz(*it)};
        flag->suche_ein = true;
    }
    // A dash stands for no current record, the same sign the cases use.
    std::string aktiv() {
        return flag->pAktiver_Datensatz ? std::string(model::text(flag->pAktiver_Datensatz->Titel))
                                        : "-";
    }
};

struct Taste {
    bool abwaerts;
    const char* treffer;  // "" : the full list is shown
    char aktiv;           // '-': no current record
    unsigned taste;
    const char* danach;
};

class SelectionKeys : public Selection, public ::testing::WithParamInterface<Taste> {};

TEST_P(SelectionKeys, MoveTheSelectionInTheShownOrder) {
    const Taste& t = GetParam();
    oeffneABC();
    // Set after opening: the records stay linked A, B, C and the flag alone decides the direction
    // shown. True means A first, despite the name.
    flag->sortabwaerts = t.abwaerts;
    if (*t.treffer) treffer(t.treffer);
    flag->pAktiver_Datensatz = t.aktiv == '-' ? nullptr : satz(t.aktiv);
    fenster()->WMkeydown(Message{t.taste});
    EXPECT_EQ(aktiv(), t.danach);
}

constexpr unsigned kHoch = VK_UP, kRunter = VK_DOWN;

// The selection stops at both ends without wrapping round, and without a current record a key
// selects none.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectionKeys,
    ::testing::Values(Taste{true, "", 'A', kRunter, "B"}, Taste{true, "", 'C', kRunter, "C"},
                      Taste{true, "", 'A', kHoch, "A"}, Taste{true, "", 'B', kHoch, "A"},
                      Taste{false, "", 'C', kRunter, "B"},  // shown C, B, A
                      Taste{false, "", 'A', kRunter, "A"}, Taste{false, "", 'B', kHoch, "C"},
                      Taste{true, "CA", 'C', kRunter, "A"}, Taste{true, "CA", 'A', kRunter, "A"},
                      Taste{true, "CA", 'A', kHoch, "C"},
                      Taste{true, "CA", 'B', kHoch, "A"},    // not a hit: the last hit
                      Taste{true, "CA", 'B', kRunter, "B"},  // not a hit: stays
                      Taste{true, "", 'B', 0x41, "B"},       // another key
                      Taste{true, "", '-', kRunter, "-"}),
    [](const auto& info) {
        const Taste& t = info.param;
        // A test name may not contain a dash, so no record is spelt None. A full name reads
        // HitsCAFromBUpToA.
        auto record = [](std::string_view r) {
            return r == "-" ? std::string("None") : std::string(r);
        };
        const std::string shown = *t.treffer   ? std::string("Hits") + t.treffer
                                  : t.abwaerts ? "ListABC"
                                               : "ListCBA";
        const char* key = t.taste == kRunter ? "Down" : t.taste == kHoch ? "Up" : "OtherKey";
        return shown + "From" + record(std::string_view(&t.aktiv, 1)) + key + "To" +
               record(t.danach);
    });

TEST_F(Selection, TheViewScrollsOneRowPerKeyWithinItsRange) {
    oeffneABC();
    auto* s = fenster()->Scroller.get();
    fenster()->WMkeydown(Message{kHoch});
    EXPECT_EQ(s->YPos, 0);
    for (int i = 0; i < 5; ++i) fenster()->WMkeydown(Message{kRunter});
    // The view may scroll down to 3, one row per key, while the selection has already stopped at C
    // after the third record.
    EXPECT_EQ(s->YPos, 3);
    EXPECT_EQ(aktiv(), "C");
}

struct Klick {
    const char* treffer;
    int scroll;
    int y;
    char danach;
};

class SelectionClicks : public Selection, public ::testing::WithParamInterface<Klick> {};

TEST_P(SelectionClicks, SelectTheRowUnderTheMouse) {
    const Klick& k = GetParam();
    oeffneABC(10);
    if (*k.treffer) treffer(k.treffer);
    fenster()->Scroller->ScrollTo(0, k.scroll);
    // Starting on A shows a miss: a click that hits no row has to leave A current.
    flag->pAktiver_Datensatz = satz('A');
    fenster()->wmlbuttondown(Message{0, 300, k.y});
    EXPECT_EQ(aktiv(), std::string(1, k.danach));
}

// The cases fit a header band of 20 pixels and rows of 20: y 45 gives (45 - 20) / 20 = 1, the
// second row, B, and scrolled by two it is D. Ten rows then end at 219, so 220 hits nothing.
INSTANTIATE_TEST_SUITE_P(Cases, SelectionClicks,
                         ::testing::Values(Klick{"", 0, 45, 'B'},    // second row
                                           Klick{"", 0, 10, 'A'},    // header band
                                           Klick{"", 0, 219, 'J'},   // last row
                                           Klick{"", 0, 220, 'A'},   // below the last
                                           Klick{"", 2, 45, 'D'},    // scrolled by two
                                           Klick{"DE", 0, 45, 'E'},  // second hit
                                           Klick{"DE", 0, 125, 'A'}  // row 5 of 2 hits
                                           ),
                         [](const auto& info) {
                             const Klick& k = info.param;
                             // Scroll and hits join the name only when set. They keep the three
                             // clicks at y 45 apart, as in ClickAtY45ScrolledBy2SelectsD.
                             std::string n = "ClickAtY" + std::to_string(k.y);
                             if (k.scroll != 0) n += "ScrolledBy" + std::to_string(k.scroll);
                             if (*k.treffer) n += std::string("InHits") + k.treffer;
                             return n + "Selects" + k.danach;
                         });

}  // namespace
}  // namespace uitest
