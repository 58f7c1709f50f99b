// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTest>
#include <future>
#include <string>
#include <vector>

#include "platform/testing/test_hooks.h"
#include "tests/names.h"
#include "tests/ui/program.h"

using namespace ids;
using namespace platform;
using fixture::Fields;

namespace uitest {
namespace {

constexpr const char* kSortDialog = "Sortieren nach...";

class SortCommand : public Program {
  protected:
    // Opens a catalogue with the stored sort key and direction.
    void openWith(const std::string& kriterium, const std::string& abwaerts,
                  const std::vector<Fields>& records, int overdue = 0) {
        fixture::PasswordFields p;
        p.sortkriterium = kriterium;
        p.sortabwaerts = abwaerts;
        openCatalogue(catalogue("s.lit", "", records, p), "", overdue);
        ASSERT_NE(window(), nullptr);
    }
    std::vector<std::string> names() {
        std::vector<std::string> t;
        for (model::plitrec p = shown().anfang; p != nullptr; p = p->next)
            t.emplace_back(model::text(p->Name));
        return t;
    }
};

// What the dialog shows for the stored settings: a list shown with the smallest key at
// the top (sortabwaerts set) is "aufsteigend", as a reader calls it.
struct DisplayCase {
    const char* kriterium;
    const char* abwaerts;
    bool autor;
    bool ascending;
};
class SortDialog : public SortCommand, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(SortDialog, ShowsTheSettings) {
    const DisplayCase& a = GetParam();
    openWith(a.kriterium, a.abwaerts, {book("B", "b"), book("A", "a")});
    person.expectDialog(kSortDialog)
        .inspect([&a](TDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(id_sortautor), a.autor ? 1u : 0u);
            EXPECT_EQ(d.IsDlgButtonChecked(id_sortTitel), a.autor ? 0u : 1u);
            EXPECT_EQ(d.IsDlgButtonChecked(id_sortaufwaerts), a.ascending ? 1u : 0u);
            EXPECT_EQ(d.IsDlgButtonChecked(id_sortabwaerts), a.ascending ? 0u : 1u);
        })
        .press(id_Cancel);
    command(cm_sortieren);
    // Cancel keeps settings and order.
    EXPECT_EQ(static_cast<int>(shown().flag.sortkriterium), std::stoi(a.kriterium));
    EXPECT_EQ(titles(), (std::vector<std::string>{"B", "A"}));
}
INSTANTIATE_TEST_SUITE_P(Cases, SortDialog,
                         ::testing::Values(DisplayCase{"1", "1", false, true},
                                           DisplayCase{"2", "0", true, false},
                                           DisplayCase{"7", "1", true, true}),
                         [](const auto& info) {
                             return std::string("Key") + info.param.kriterium +
                                    (info.param.ascending ? "Ascending" : "Descending");
                         });

TEST_F(SortCommand, OkSortsByTheChoiceAndKeepsTheCurrentRecord) {
    openWith("1", "1", {book("b", "Meier"), book("a", "meier"), book("c", "Adler")});
    const model::plitrec currentTitle = shown().flag.pAktiver_Datensatz;
    person.expectDialog(kSortDialog).check(id_sortautor).press(id_Ok);
    command(cm_sortieren);
    EXPECT_EQ(shown().flag.sortkriterium, model::Sortkriterium::Name);
    EXPECT_TRUE(shown().flag.sortabwaerts);
    EXPECT_EQ(names(), (std::vector<std::string>{"Adler", "meier", "Meier"}));
    EXPECT_EQ(shown().flag.pAktiver_Datensatz, currentTitle);
    EXPECT_TRUE(shown().flag.filesaved);

    // Sorting again with unchanged settings restores the order of the ties.
    person.expectDialog(kSortDialog).press(id_Ok);
    command(cm_sortieren);
    EXPECT_EQ(names(), (std::vector<std::string>{"Adler", "Meier", "meier"}));

    person.expectDialog(kSortDialog).check(id_sortTitel).press(id_Ok);
    command(cm_sortieren);
    EXPECT_EQ(shown().flag.sortkriterium, model::Sortkriterium::Titel);
    EXPECT_EQ(titles(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(SortCommand, DescendingSortsTheSameAndShowsTheLargestKeyFirst) {
    openWith("1", "1", {book("B", "x"), book("C", "x"), book("A", "x")});
    person.expectDialog(kSortDialog).check(id_sortabwaerts).press(id_Ok);
    command(cm_sortieren);
    EXPECT_FALSE(shown().flag.sortabwaerts);
    EXPECT_EQ(titles(), (std::vector<std::string>{"A", "B", "C"}));
    // The first row shows the largest key.
    window()->wmlbuttondown(Message{0, 5, rowTop(0) + 5});
    EXPECT_EQ(shown().flag.pAktiver_Datensatz, shown().ende);
    EXPECT_EQ(model::text(shown().ende->Titel), "C");
}

TEST_F(SortCommand, AnUnknownKeySortsByTheTitle) {
    openWith("7", "1", {book("A", "z"), book("C", "a")});
    // A new record goes to its place by title.
    person.expectDialog("Datensatz eingeben").type(id_Titel, "B").type(id_Name, "m").press(id_Ok);
    command(cm_datensatz_anlegen);
    EXPECT_EQ(titles(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(static_cast<int>(shown().flag.sortkriterium), 7);
}

// The record dialog puts a new book where a sort would: Ärger before Zauberberg,
// apple before Banana.
TEST_F(SortCommand, ANewRecordStandsWhereTheSortPutsIt) {
    openWith("1", "1", {book("Banana", "x"), book("cherry", "x"), book("Zauberberg", "x")});
    for (const char* titel : {"apple", "Ärger"}) {
        person.expectDialog("Datensatz eingeben")
            .type(id_Titel, titel)
            .type(id_Name, "x")
            .press(id_Ok);
        command(cm_datensatz_anlegen);
    }
    const std::vector<std::string> placed = titles();
    EXPECT_EQ(placed,
              (std::vector<std::string>{"apple", "\xC4rger", "Banana", "cherry", "Zauberberg"}));
    person.expectDialog(kSortDialog).press(id_Ok);
    command(cm_sortieren);
    EXPECT_EQ(titles(), placed);
}

// A click on a column header, over its label.
struct HeaderCase {
    const char* what;
    const char* kriterium;  // stored
    const char* abwaerts;
    int column;  // 0 Titel, 1 Name, 2 Verlag
    int clicks;
    int kriteriumAfter;
    bool abwaertsAfter;
    const char* firstRow;  // the title in the first row afterwards
};
class HeaderClicks : public SortCommand, public ::testing::WithParamInterface<HeaderCase> {
  protected:
    void clickHeader(int column) {
        auto* view = qobject_cast<QAbstractScrollArea*>(window()->widget());
        const int edges[] = {0, window()->Bildschirmdrittel_1, window()->Bildschirmdrittel_2};
        const QPoint at(edges[column] + 30, window()->headerHeight() / 2);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    }
    std::string firstRow() {
        const model::plitrec p = shown().flag.sortabwaerts ? shown().anfang : shown().ende;
        return std::string(model::text(p->Titel));
    }
};

TEST_P(HeaderClicks, SortByTheirColumnAndTurnTheDirection) {
    const HeaderCase& c = GetParam();
    // Titles and surnames in opposite orders, the file in neither.
    openWith(c.kriterium, c.abwaerts,
             {book("B", "y", "q"), book("A", "z", "p"), book("C", "x", "r")});
    for (int i = 0; i < c.clicks; ++i) clickHeader(c.column);
    EXPECT_EQ(static_cast<int>(shown().flag.sortkriterium), c.kriteriumAfter);
    EXPECT_EQ(shown().flag.sortabwaerts, c.abwaertsAfter);
    EXPECT_EQ(firstRow(), c.firstRow);
    // As after OK in the sort dialog: nothing to save that was not before.
    EXPECT_TRUE(shown().flag.filesaved);
    // The header of the sorted column shows the direction: up with the smallest key at
    // the top; the others show nothing.
    window()->widget()->repaint();
    using Mark = TStatic::SortMark;
    const Mark mark = c.abwaertsAfter ? Mark::Up : Mark::Down;
    const bool byName = c.kriteriumAfter == 2;
    EXPECT_EQ(window()->headers()[0]->sortMark(), byName ? Mark::None : mark);
    EXPECT_EQ(window()->headers()[1]->sortMark(), byName ? mark : Mark::None);
    EXPECT_EQ(window()->headers()[2]->sortMark(), Mark::None);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderClicks,
    ::testing::Values(HeaderCase{"TitleTurnsTheTitleSort", "1", "1", 0, 1, 1, false, "C"},
                      HeaderCase{"TitleTwiceTurnsItBack", "1", "1", 0, 2, 1, true, "A"},
                      HeaderCase{"NameSortsByTheSurname", "1", "0", 1, 1, 2, true, "C"},
                      HeaderCase{"NameTurnsTheSurnameSort", "2", "1", 1, 1, 2, false, "A"},
                      HeaderCase{"TitleAfterTheSurname", "2", "0", 0, 1, 1, true, "A"},
                      HeaderCase{"UnknownKeyCountsAsTitle", "7", "1", 0, 1, 1, false, "C"},
                      // The file's order (B, A, C) stays: the publisher is no sort key.
                      HeaderCase{"PublisherSortsNothing", "1", "1", 2, 1, 1, true, "B"}),
    testnames::by(&HeaderCase::what));

TEST_F(SortCommand, AHeaderClickSortsNothingWhileHitsAreShown) {
    // The sort command is greyed while the hits are shown, and so is the header.
    openWith("1", "1", {book("B", "x", "", "01.01.90"), book("A", "x")}, IDYES);
    ASSERT_TRUE(shown().flag.suche_ein);
    window()->wmlbuttondown(Message{0, 5, 8});
    EXPECT_EQ(titles(), (std::vector<std::string>{"B", "A"}));
    EXPECT_TRUE(shown().flag.sortabwaerts);
}

TEST_F(SortCommand, SortingLeavesTheHitsAlone) {
    openWith("1", "1", {book("B", "x", "", "01.01.90"), book("A", "x")}, IDNO);
    const model::psuchrec hits = shown().sanfang;
    ASSERT_NE(hits, nullptr);
    person.expectDialog(kSortDialog).press(id_Ok);
    command(cm_sortieren);
    EXPECT_EQ(titles(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(shown().sanfang, hits);
    EXPECT_EQ(model::text(hits->pElement->Titel), "B");
    EXPECT_EQ(hits->next, nullptr);
}

// A big list is sorted on a thread of its own. Until the sorted list is in, the window
// shows the list as it was and says that it works, and whatever would change the
// catalogue is refused; then the sorted list is shown and everything is offered again.
class SortingABigList : public SortCommand {
  protected:
    void SetUp() override {
        SortCommand::SetUp();
        openWith("1", "1", {book("c", "Zweig"), book("a", "Boell"), book("b", "Mann")});
        window()->sortInBackgroundFrom = 0;  // three books stand for a big list here
        platform::testing::holdBackgroundWork([gate = go.get_future().share()] { gate.wait(); });
        person.expectDialog(kSortDialog).check(id_sortautor).press(id_Ok);
        command(cm_sortieren);
    }
    void TearDown() override {
        if (!released) go.set_value();
        platform::testing::holdBackgroundWork(nullptr);
        SortCommand::TearDown();
    }
    void release() {
        released = true;
        go.set_value();
    }
    std::promise<void> go;
    bool released = false;
};

TEST_F(SortingABigList, ShowsTheOldListAndRefusesChangesUntilTheSortedOneIsIn) {
    ASSERT_TRUE(window()->busy());
    EXPECT_EQ(titles(), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(shown().flag.sortkriterium, model::Sortkriterium::Titel);
    EXPECT_EQ(frame().StatusMessage(), "Die Liste wird sortiert \x85");
    // No dialog and no question comes up: the person has none in the script.
    for (int id : {cm_datensatz_anlegen, cm_datensatz_aendern, cm_datensatz_loeschen, cm_save,
                   cm_FileSaveAs, cm_sortieren, cm_suchen, cm_options, cm_drucken, cm_MDIFileNew,
                   cm_MDIFileOpen, cm_schliessen, cm_exportieren}) {
        EXPECT_FALSE(enabled(id)) << id;
        EXPECT_FALSE(app->sendCommand(id)) << id;
    }
    window()->sortByColumn(model::Sortkriterium::Titel);  // a header click
    EXPECT_EQ(shown().flag.datensatzzahl, 3u);

    release();
    ASSERT_TRUE(platform::testing::waitForBackgroundWork());
    EXPECT_FALSE(window()->busy());
    EXPECT_EQ(titles(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(shown().flag.sortkriterium, model::Sortkriterium::Name);
    EXPECT_EQ(frame().StatusMessage(), "");
    for (int id : {cm_datensatz_anlegen, cm_datensatz_aendern, cm_datensatz_loeschen, cm_save,
                   cm_FileSaveAs, cm_sortieren, cm_suchen, cm_drucken})
        EXPECT_TRUE(enabled(id)) << id;
    EXPECT_FALSE(enabled(cm_alle_anzeigen));  // as before the sort: no hits shown
    // Once the sorted list is in, the sort is a step to undo as any other.
    EXPECT_EQ(frame().menu()->text(cm_rueckgaengig), "&Rückgängig: Sortieren nach Autor");
    command(cm_rueckgaengig);
    EXPECT_EQ(titles(), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(shown().flag.sortkriterium, model::Sortkriterium::Titel);
}

// Closing while the sort runs waits for it: the catalogue closes sorted, nothing is
// left running on records that are gone.
TEST_F(SortingABigList, ClosingWaitsForTheSort) {
    release();
    window()->CloseWindow();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(shown().anfang, nullptr);
    EXPECT_TRUE(enabled(cm_MDIFileOpen));
}

}  // namespace
}  // namespace uitest
