// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "tests/names.h"
#include "tests/ui/program.h"

using namespace ids;
using namespace platform;

namespace uitest {
namespace {

// An open catalogue of the records A, B, C (list order), or ten records A to J.
class Selection : public Program {
  protected:
    // Titles are single characters counted up from 'A', so recordTitled can find a record by its
    // letter. KeepingInView opens 90 books, whose titles run past 'Z'; it therefore picks records
    // by row and not by title.
    void openABC(int count = 3) {
        std::vector<fixture::Fields> records;
        for (int i = 0; i < count; ++i) records.push_back(book(std::string(1, char('A' + i)), "x"));
        openCatalogue(catalogue("abc.lit", "", records), "");
        ASSERT_NE(window(), nullptr);
    }
    // Searches the full list even while hits are shown, so a case can make a record current that
    // is not among the hits. Gives nullptr when no title matches.
    model::plitrec recordTitled(char c) {
        for (model::plitrec p = shown().anfang; p; p = p->next)
            if (model::text(p->Titel) == std::string(1, c)) return p;
        return nullptr;
    }
    // Shows the hit list of the given titles, in this order.
    void hits(const std::string& titel) {
        shown().releaseHits();
        // Runs backwards because each new hit is handed the chain built so far and becomes its
        // head: for "CA" the hit for A is made first, then C in front of it.
        for (auto it = titel.rbegin(); it != titel.rend(); ++it)
            shown().sanfang = shown().newHit(recordTitled(*it), shown().sanfang);
        shown().flag.suche_ein = true;
    }
    // "-" stands for no current record, so tests can compare strings without following a null
    // pointer.
    std::string currentTitle() {
        return shown().flag.pAktiver_Datensatz
                   ? std::string(model::text(shown().flag.pAktiver_Datensatz->Titel))
                   : "-";
    }
};

// One key press: the list shown and the current record before it, and the title expected to be
// current after it.
struct KeyCase {
    // Goes into sortabwaerts: true shows A, B, C and false shows C, B, A, which turns round what
    // Up and Down reach.
    bool abwaerts;
    const char* hits;   // "" : the full list is shown
    char currentTitle;  // '-': no current record
    unsigned taste;
    const char* after;
};

class SelectionKeys : public Selection, public ::testing::WithParamInterface<KeyCase> {};

// Sets the list state directly and calls the key handler itself, without a Qt event. The catalogue
// must be open first, since the hits and the current record point into its list.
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

// The selection stops at either end and does not wrap: Down on C stays on C, Up on A stays on A.
// With no current record, Down selects nothing.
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
        // GoogleTest allows only letters, digits and underscores in the name of a case, so "-" has
        // to be spelled out.
        auto record = [](std::string_view r) {
            return r == "-" ? std::string("None") : std::string(r);
        };
        // Hits take precedence over the sort order in the name, as in the test: the case with hits
        // "CA", current B and Up to A is called HitsCAFromBUpToA.
        const std::string shown = *t.hits      ? std::string("Hits") + t.hits
                                  : t.abwaerts ? "ListABC"
                                               : "ListCBA";
        const char* key = t.taste == kDown ? "Down" : t.taste == kUp ? "Up" : "OtherKey";
        // currentTitle is a single char with no terminator, hence the view of length 1.
        return shown + "From" + record(std::string_view(&t.currentTitle, 1)) + key + "To" +
               record(t.after);
    });

// A row count or scroll position: rows plus so many screenfuls of the window.
struct At {
    int rows = 0;
    int pages = 0;
    // pages may be negative, to count back from a row: with 20 rows to a page, {60, -1} is row 40
    // and {0, 1} is row 20.
    long in(long page) const { return rows + pages * page; }
};

// Positions are given as At because the page size is known only once the window is open.
struct ScrollCase {
    const char* what;
    int books;
    At current, scrolled;  // before the key
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int presses;
    At after, scrolledAfter;
};

class KeepingInView : public Selection, public ::testing::WithParamInterface<ScrollCase> {};

// The current book moves by the key and stays in sight; the view scrolls only as far
// as that needs.
TEST_P(KeepingInView, MovesTheCurrentBookAndScrollsOnlyAsFarAsItNeeds) {
    const ScrollCase& c = GetParam();
    openABC(c.books);
    // Integer division counts whole rows only; a row cut off at the bottom edge is not part of the
    // page.
    const long page =
        (window()->GetClientRect().bottom - window()->headerHeight()) / window()->rowHeight();
    ASSERT_GT(page, 3);
    ASSERT_GT(c.books, 3) << "the table is written for more rows than the page has";
    // Maps a row number to its record, in list order.
    std::vector<model::plitrec> rows;
    for (model::plitrec p = shown().anfang; p != nullptr; p = p->next) rows.push_back(p);
    shown().flag.pAktiver_Datensatz = rows[static_cast<std::size_t>(c.current.in(page))];
    // The current book and the scroll position are set independently, so a case can start with the
    // book out of sight, as after turning the wheel.
    window()->Scroller->ScrollTo(0, c.scrolled.in(page));
    for (int i = 0; i < c.presses; ++i) QTest::keyClick(window()->widget(), c.key, c.modifiers);
    // An expected row past the end is capped at the last book, and below a negative expected
    // scroll position is raised to 0.
    const long expected = std::min<long>(c.after.in(page), c.books - 1);
    EXPECT_EQ(shown().flag.pAktiver_Datensatz, rows[static_cast<std::size_t>(expected)]);
    EXPECT_EQ(window()->Scroller->YPos, std::max(0L, c.scrolledAfter.in(page)));
}

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;

// With a page of 20 rows, Down from row 19 goes to row 20 and scrolls to 1. Up from row 60 with
// the view at 0 goes to 59, which becomes the bottom row at scroll 40. Page Down moves book and
// view alike, from 2 to 22 and from 0 to 20, so the book keeps its place in the window.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeepingInView,
    ::testing::Values(
        ScrollCase{"DownWithinThePageDoesNotScroll", 5, {}, {}, Qt::Key_Down, none, 7, {4}, {}},
        ScrollCase{
            "DownAtTheBottomScrollsOneRow", 90, {-1, 1}, {}, Qt::Key_Down, none, 1, {0, 1}, {1}},
        ScrollCase{"UpAtTheTopScrollsOneRow", 90, {5}, {5}, Qt::Key_Up, none, 1, {4}, {4}},
        ScrollCase{"UpOnTheFirstRowStays", 90, {}, {}, Qt::Key_Up, none, 1, {}, {}},
        ScrollCase{
            "DownAfterTheWheelBringsTheBookBack", 90, {}, {40}, Qt::Key_Down, none, 1, {1}, {1}},
        ScrollCase{
            "UpAfterTheWheelBringsTheBookBack", 90, {60}, {0}, Qt::Key_Up, none, 1, {59}, {60, -1}},
        ScrollCase{"HomeGoesToTheFirst", 90, {50}, {45}, Qt::Key_Home, none, 1, {}, {}},
        ScrollCase{
            "CtrlHomeGoesToTheFirst", 90, {50}, {45}, Qt::Key_Home, Qt::ControlModifier, 1, {}, {}},
        ScrollCase{"EndGoesToTheLast", 90, {3}, {}, Qt::Key_End, none, 1, {89}, {90, -1}},
        ScrollCase{"CtrlEndGoesToTheLast",
                   90,
                   {3},
                   {},
                   Qt::Key_End,
                   Qt::ControlModifier,
                   1,
                   {89},
                   {90, -1}},
        ScrollCase{
            "PageDownMovesAScreenful", 90, {2}, {}, Qt::Key_PageDown, none, 1, {2, 1}, {0, 1}},
        ScrollCase{"PageUpMovesAScreenful", 90, {2, 1}, {0, 1}, Qt::Key_PageUp, none, 1, {2}, {}},
        ScrollCase{"PageUpNearTheTopGoesToTheFirst", 90, {2}, {}, Qt::Key_PageUp, none, 1, {}, {}},
        ScrollCase{"PageDownNearTheEndGoesToTheLast",
                   90,
                   {85},
                   {80},
                   Qt::Key_PageDown,
                   none,
                   3,
                   {89},
                   {90, -1}}),
    testnames::by(&ScrollCase::what));

struct TypeCase {
    const char* what;
    const char* typed;             // Windows-1252, one character per key
    // May be shorter than typed: keys without an entry come 100 ms after the one before.
    std::vector<unsigned> pauses;  // milliseconds before each key
    bool byAuthor;
    const char* after;  // the current book's title
};

class TypeAhead : public Selection, public ::testing::WithParamInterface<TypeCase> {};

// Letters typed at the list move to the next book whose sort key begins with them;
// a pause of a second starts anew.
TEST_P(TypeAhead, MovesToTheNextBookThatBeginsWithTheLetters) {
    const TypeCase& c = GetParam();
    // Title, then author, in Windows-1252: \xC4 is Ä and \xD6 is Ö. The two orders differ, so a
    // search by the wrong key lands on another book: by author, Becker's Birne is first and Zola's
    // Apfel last.
    std::vector<fixture::Fields> books{book("Apfel", "Zola"),    book("\xC4rger", "Bremer"),
                                       book("Banane", "Mann"),   book("Birne", "Becker"),
                                       book("Brot", "\xD6hler"), book("Zebra", "Busch")};
    fixture::PasswordFields settings;
    if (c.byAuthor) settings.sortkriterium = "2";
    openCatalogue(catalogue("t.lit", "", books, settings), "");
    ASSERT_NE(window(), nullptr);
    if (c.byAuthor) {
        // The answer must be lined up before the command that brings up the dialog.
        person.expectDialog("Sortieren nach...").press(ids::id_Ok);
        command(cm_sortieren);
    }
    // Must follow the sorting, which can put another record first.
    shown().flag.pAktiver_Datensatz = shown().anfang;
    // The message carries its own time, so pauses are tested without waiting: "bz" with {0, 1500}
    // arrives at 5000 and 6500.
    unsigned long time = 5000;
    for (std::size_t i = 0; c.typed[i] != '\0'; ++i) {
        time += i < c.pauses.size() ? c.pauses[i] : 100;
        // Without the cast, \xE4 would be negative where char is signed; this way it arrives as
        // 0xE4.
        window()->dispatchMessage(WM_CHAR,
                                  Message{static_cast<unsigned char>(c.typed[i]), 0, 0, time});
    }
    EXPECT_EQ(currentTitle(), c.after);
}

// The search starts after the current book: from Apfel, "a" finds Ärger. Repeating one letter
// steps on, so "bbbb" visits Banane, Birne, Brot and Banane again, while "bi" narrows from Banane
// to Birne. By author, "o" finds Öhler's Brot and "bu" Busch's Zebra.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypeAhead,
    ::testing::Values(TypeCase{"OneLetter", "b", {}, false, "Banane"},
                      TypeCase{"TwoLetters", "bi", {}, false, "Birne"},
                      TypeCase{"CapitalsAsSmall", "BR", {}, false, "Brot"},
                      TypeCase{"TheSameLetterGoesOn", "bbb", {}, false, "Brot"},
                      TypeCase{"AndRoundToTheTop", "bbbb", {}, false, "Banane"},
                      TypeCase{"UmlautAsItsBaseLetter", "a", {}, false, "\xC4rger"},
                      TypeCase{"BaseLetterFindsTheUmlaut", "\xE4", {}, false, "\xC4rger"},
                      TypeCase{"APauseStartsAnew", "bz", {0, 1500}, false, "Zebra"},
                      TypeCase{"NoMatchKeepsTheBook", "bx", {}, false, "Banane"},
                      TypeCase{"ByAuthor", "o", {}, true, "Brot"},
                      TypeCase{"ByAuthorTwoLetters", "bu", {}, true, "Zebra"}),
    testnames::by(&TypeCase::what));

struct ClickCase {
    const char* hits;
    int scroll;
    int row;  // the row of the window clicked, -1: the header band
    // Clicks the lowest pixel of the row, to catch an error of one at the border with the next
    // row.
    bool itsLastPixel;
    char after;
};

class SelectionClicks : public Selection, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(SelectionClicks, SelectTheRowUnderTheMouse) {
    const ClickCase& k = GetParam();
    openABC(10);
    if (*k.hits) hits(k.hits);
    showRows(8);
    window()->Scroller->ScrollTo(0, k.scroll);
    // A is current beforehand, so an expected 'A' means that the click changed nothing.
    shown().flag.pAktiver_Datensatz = recordTitled('A');
    // The last pixel of a row lies one above the top of the next; otherwise the click lands 5
    // pixels below the row's own top.
    const int y = k.row < 0        ? window()->headerHeight() / 2
                  : k.itsLastPixel ? rowTop(k.row + 1) - 1
                                   : rowTop(k.row) + 5;
    // Over the publisher column, where the header band sorts nothing.
    window()->wmlbuttondown(Message{0, window()->Bildschirmdrittel_2 + 20, y});
    EXPECT_EQ(currentTitle(), std::string(1, k.after));
}

// Rows count from 0 at the top of the window, so the scroll position is added: row 1 scrolled by 2
// is the fourth record, D. With hits shown the row counts within them: row 1 of "DE" is E, and row
// 5 lies below both.
INSTANTIATE_TEST_SUITE_P(Cases, SelectionClicks,
                         ::testing::Values(ClickCase{"", 0, 1, false, 'B'},
                                           ClickCase{"", 0, -1, false, 'A'},
                                           ClickCase{"", 0, 9, true, 'J'},    // last row
                                           ClickCase{"", 0, 10, false, 'A'},  // below the last
                                           ClickCase{"", 2, 1, false, 'D'},
                                           ClickCase{"DE", 0, 1, false, 'E'},
                                           ClickCase{"DE", 0, 5, false, 'A'}  // 2 hits
                                           ),
                         [](const auto& info) {
                             const ClickCase& k = info.param;
                             // Only what departs from a plain click is added, which keeps the
                             // names distinct, for example ClickOnRow1ScrolledBy2SelectsD.
                             std::string n = k.row < 0 ? std::string("ClickOnTheHeaderBand")
                                                       : "ClickOnRow" + std::to_string(k.row);
                             if (k.itsLastPixel) n += "ItsLastPixel";
                             if (k.scroll != 0) n += "ScrolledBy" + std::to_string(k.scroll);
                             if (*k.hits) n += std::string("InHits") + k.hits;
                             return n + "Selects" + k.after;
                         });

}  // namespace
}  // namespace uitest
