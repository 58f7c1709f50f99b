// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo of the record commands and the sort: each step, taken back and done
// again, with the list, the hits, the changed mark and the menu after each.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/memo/fixture.h"
#include "tests/names.h"
#include "tests/ui/program.h"

using namespace ids;
using namespace platform;
using platform::testing::ScriptedUser;

namespace uitest {
namespace {

constexpr const char* kRecordDialog = "Datensatz eingeben";
const std::vector<std::string> kAsSaved{"Faust", "Anna Karenina", "Zauberberg"};

class Undo : public Program {
  public:
    using Program::window;

  protected:
    // The catalogue as saved: three books in file order, Faust with memo 7 in the memo
    // folder beside the file, Zauberberg overdue.
    void openBooks(int overdue) {
        fixture::Fields faust = book("Faust", "Goethe");
        faust.nummer = 7;
        const std::string pfad = catalogue(
            "k.lit", "",
            {faust, book("Anna Karenina", "Tolstoi"), book("Zauberberg", "Mann", "", "31.12.99")},
            {.MaxMemoZahl = "7", .memodir = "C:\\KATALOG\\MEMOS"});
        std::filesystem::create_directory(dir.path() / "MEMOS");
        fixture::writeFile(memo7(), memotest::memoLine("Notiz zu Faust"));
        openCatalogue(pfad, "", overdue);
        ASSERT_NE(window(), nullptr);
    }
    std::string memo7() { return dir.file("MEMOS/7.LIT"); }
    // Ctrl+Z and Ctrl+Y, typed at the frame.
    void press(Qt::Key key) {
        QWidget* main = frame().widget();
        QApplication::setActiveWindow(main);
        QWidget* to = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : main;
        QTest::keyClick(to, key, Qt::ControlModifier);
    }
    std::string itemText(int id) { return frame().menu()->text(id); }
};

struct StepCase {
    const char* what;
    void (*act)(Undo&, ScriptedUser&);  // the step as the user takes it
    std::vector<std::string> done;      // the list after it, and after redo
    const char* name;                   // the step as the menu names it
    bool changed, changedUndone, changedRedone;
    bool saveAfterStep = false;
    int overdue = IDNO;  // the answer to the overdue question when opening
    // The hits after the step and after undo, when they are shown.
    std::vector<std::string> hitsDone{}, hitsUndone{};
};

class Steps : public Undo, public ::testing::WithParamInterface<StepCase> {
  protected:
    // The list, its links both ways, the count and the changed mark; the memo of Faust
    // stays with it and in its file whatever was done.
    void expectCatalogue(const std::vector<std::string>& list, bool changed) {
        EXPECT_EQ(titles(), list);
        EXPECT_EQ(backwards(), list);
        EXPECT_EQ(shown().flag.datensatzzahl, list.size());
        EXPECT_EQ(!shown().flag.filesaved, changed);
        if (model::plitrec faust = recordTitled("Faust")) {
            EXPECT_EQ(faust->nummer, 7);
        }
        EXPECT_EQ(fixture::readFile(memo7()), memotest::memoLine("Notiz zu Faust"));
        if (GetParam().overdue == IDYES) {
            EXPECT_TRUE(shown().flag.suche_ein);
        }
    }
    void expectMenu(bool undo, bool redo) {
        const std::string name = GetParam().name;
        EXPECT_EQ(enabled(cm_rueckgaengig), undo);
        EXPECT_EQ(enabled(cm_wiederholen), redo);
        EXPECT_EQ(itemText(cm_rueckgaengig), undo ? "&Rückgängig: " + name : "&Rückgängig");
        EXPECT_EQ(itemText(cm_wiederholen), redo ? "&Wiederholen: " + name : "&Wiederholen");
    }
};

TEST_P(Steps, AreUndoneAndRedone) {
    const StepCase& c = GetParam();
    openBooks(c.overdue);
    expectMenu(false, false);
    c.act(*this, person);
    if (c.saveAfterStep) command(cm_save);
    {
        SCOPED_TRACE("done");
        expectCatalogue(c.done, c.changed);
        expectMenu(true, false);
        if (c.overdue == IDYES) {
            EXPECT_EQ(hits(), c.hitsDone);
        }
    }
    press(Qt::Key_Z);
    {
        SCOPED_TRACE("undone");
        expectCatalogue(kAsSaved, c.changedUndone);
        expectMenu(false, true);
        if (c.overdue == IDYES) {
            EXPECT_EQ(hits(), c.hitsUndone);
        }
        EXPECT_EQ(shown().flag.sortkriterium, model::Sortkriterium::Titel);
        EXPECT_NE(shown().flag.pAktiver_Datensatz, nullptr);
    }
    press(Qt::Key_Y);
    {
        SCOPED_TRACE("redone");
        expectCatalogue(c.done, c.changedRedone);
        expectMenu(true, false);
        if (c.overdue == IDYES) {
            EXPECT_EQ(hits(), c.hitsDone);
        }
    }
}

void create(Undo&, ScriptedUser& person) {
    person.expectDialog(kRecordDialog)
        .type(id_Titel, "Buddenbrooks")
        .type(id_Name, "Mann")
        .press(id_Ok);
    platform::Application->sendCommand(cm_datensatz_anlegen);
}

void createWithMemo(Undo&, ScriptedUser& person) {
    person.expectDialog(kRecordDialog)
        .type(id_Titel, "Buddenbrooks")
        .type(id_Name, "Mann")
        .press(id_memo)
        .expectDialog("Memo - Eingabe")
        .type(id_memoeingabe, "Lübeck")
        .press(id_Ok)
        .press(id_Ok);
    platform::Application->sendCommand(cm_datensatz_anlegen);
}

// Faust, the current book after opening, becomes Woyzeck and moves.
void change(Undo&, ScriptedUser& person) {
    person.expectDialog(kRecordDialog)
        .clear(id_Titel)
        .type(id_Titel, "Woyzeck")
        .clear(id_Name)
        .type(id_Name, "Büchner")
        .press(id_Ok);
    platform::Application->sendCommand(cm_datensatz_aendern);
}

void remove(const std::string& titel, ScriptedUser& person) {
    person
        .expectMessage("Wollen Sie den aktuellen Datensatz: '" + titel + "' wirklich löschen ?",
                       "Löschen", MB_YESNO)
        .answer(IDYES);
    platform::Application->sendCommand(cm_datensatz_loeschen);
}

void removeFaust(Undo&, ScriptedUser& person) {
    remove("Faust", person);
}

// Up from a book that is no hit takes the last hit.
void removeTheHit(Undo& t, ScriptedUser& person) {
    t.window()->WMkeydown(Message{.wParam = VK_UP});
    remove("Zauberberg", person);
}

void sortByTitle(Undo&, ScriptedUser& person) {
    person.expectDialog("Sortieren nach...").check(id_sortTitel).press(id_Ok);
    platform::Application->sendCommand(cm_sortieren);
}

void sortByAuthor(Undo&, ScriptedUser& person) {
    person.expectDialog("Sortieren nach...").check(id_sortautor).press(id_Ok);
    platform::Application->sendCommand(cm_sortieren);
}

const std::vector<std::string> kCreated{"Buddenbrooks", "Faust", "Anna Karenina", "Zauberberg"};
const std::vector<std::string> kWithoutFaust{"Anna Karenina", "Zauberberg"};

INSTANTIATE_TEST_SUITE_P(
    Cases, Steps,
    ::testing::Values(
        StepCase{"create", create, kCreated, "Anlegen „Buddenbrooks“", true, false, true},
        // The memo is in its file and its number handed out: the catalogue must be saved
        // for them, undone or not.
        StepCase{"create with a memo", createWithMemo, kCreated,
                 "Anlegen „Buddenbrooks“ (Memo bleibt gespeichert)", true, true, true},
        StepCase{"change",
                 change,
                 {"Anna Karenina", "Woyzeck", "Zauberberg"},
                 "Ändern „Woyzeck“",
                 true,
                 false,
                 true},
        StepCase{"delete", removeFaust, kWithoutFaust, "Löschen „Faust“", true, false, true},
        // Saved without Faust: undo brings back what the file lacks.
        StepCase{"delete then save", removeFaust, kWithoutFaust, "Löschen „Faust“", false, true,
                 false, true},
        StepCase{.what = "delete a hit while the hits are shown",
                 .act = removeTheHit,
                 .done = {"Faust", "Anna Karenina"},
                 .name = "Löschen „Zauberberg“",
                 .changed = true,
                 .changedUndone = false,
                 .changedRedone = true,
                 .overdue = IDYES,
                 .hitsDone = {},
                 .hitsUndone = {"Zauberberg"}},
        // A new order alone never asks to be saved, nor does taking it back.
        StepCase{"sort by title",
                 sortByTitle,
                 {"Anna Karenina", "Faust", "Zauberberg"},
                 "Sortieren nach Titel",
                 false,
                 false,
                 false},
        StepCase{"sort by author",
                 sortByAuthor,
                 {"Faust", "Zauberberg", "Anna Karenina"},
                 "Sortieren nach Autor",
                 false,
                 false,
                 false}),
    testnames::by(&StepCase::what));

// The memo stored while creating is not undone: it stays in its file with its number,
// and the book comes back with it.
TEST_F(Undo, TheMemoOfAnUndoneBookStaysInItsFile) {
    openBooks(IDNO);
    createWithMemo(*this, person);
    const std::string memo8 = dir.file("MEMOS/8.lit");
    ASSERT_EQ(fixture::readFile(memo8), memotest::memoLine("L\xFC"
                                                           "beck"));
    command(cm_rueckgaengig);
    EXPECT_EQ(recordTitled("Buddenbrooks"), nullptr);
    EXPECT_EQ(fixture::readFile(memo8), memotest::memoLine("L\xFC"
                                                           "beck"));
    EXPECT_EQ(shown().flag.MaxMemoZahl, 8);
    command(cm_wiederholen);
    ASSERT_NE(recordTitled("Buddenbrooks"), nullptr);
    EXPECT_EQ(recordTitled("Buddenbrooks")->nummer, 8);
}

// Steps belong to the catalogue they were made in: closing, Neu and Open start
// without any, and without a catalogue there is nothing to undo.
TEST_F(Undo, ClosingNewAndOpenStartWithoutSteps) {
    EXPECT_FALSE(enabled(cm_rueckgaengig));
    EXPECT_FALSE(enabled(cm_wiederholen));
    openBooks(IDNO);
    removeFaust(*this, person);
    command(cm_rueckgaengig);
    EXPECT_TRUE(enabled(cm_wiederholen));
    removeFaust(*this, person);  // a new step drops the one undone
    EXPECT_FALSE(enabled(cm_wiederholen));
    person.expectMessage("Änderungen abspeichern ?", "Beenden ? ", MB_YESNOCANCEL | MB_ICONQUESTION)
        .answer(IDNO);
    command(cm_schliessen);
    ASSERT_EQ(window(), nullptr);
    for (int id : {cm_rueckgaengig, cm_wiederholen}) EXPECT_FALSE(enabled(id)) << id;
    EXPECT_EQ(itemText(cm_rueckgaengig), "&Rückgängig");

    command(cm_MDIFileNew);
    ASSERT_NE(window(), nullptr);
    EXPECT_FALSE(enabled(cm_rueckgaengig));
    create(*this, person);
    EXPECT_TRUE(enabled(cm_rueckgaengig));
    // Undoing the only book of a new catalogue leaves it as new: nothing to save.
    command(cm_rueckgaengig);
    EXPECT_EQ(shown().anfang, nullptr);
    EXPECT_TRUE(shown().flag.filesaved);
    EXPECT_FALSE(enabled(cm_datensatz_aendern));
    command(cm_schliessen);
    ASSERT_EQ(window(), nullptr);

    openBooks(IDNO);
    EXPECT_FALSE(enabled(cm_rueckgaengig));
    EXPECT_FALSE(enabled(cm_wiederholen));
}

}  // namespace
}  // namespace uitest
