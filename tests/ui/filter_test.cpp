// SPDX-License-Identifier: GPL-3.0-or-later
// The filter field above the list: typing shows the books that contain the text as
// hits, Escape and "Alles anzeigen" end it, printing the hits prints what it shows.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "model/cp1252.h"
#include "printer/testing/capturedprinter.h"
#include "tests/names.h"
#include "tests/ui/program.h"

using namespace ids;

namespace uitest {
namespace {

class Filter : public Program {
  protected:
    void openShelf() {
        openCatalogue(catalogue("f.lit", "",
                                {book("Faust", "Goethe", "Insel"),
                                 book(*model::utf8ToCp1252("Die Räuber"), "Schiller", "Reclam"),
                                 book("Der Zauberberg", "Mann", "Fischer"),
                                 book("Buddenbrooks", "Mann", "Fischer"),
                                 book("Kabale und Liebe", "Schiller", "Reclam")}),
                      "");
        ASSERT_NE(window(), nullptr);
        ASSERT_NE(field(), nullptr);
    }
    QLineEdit* field() { return platform::testing::filterField(*window()); }
    // Keys typed into the field, as a person types them: '\b' is Backspace, '\x1b' Escape.
    void typeIn(const std::string& keys) {
        for (const QChar c : QString::fromStdString(keys)) {
            if (c == u'\b')
                QTest::keyClick(field(), Qt::Key_Backspace);
            else if (c == u'\x1b')
                QTest::keyClick(field(), Qt::Key_Escape);
            else
                QTest::keyClicks(field(), QString(c));
        }
    }
    // The titles of the rows the window shows, separated by '|'.
    std::string rows() {
        std::string s;
        for (long k = 0; k < window()->accessibleRowCount(); ++k) {
            if (k > 0) s += '|';
            s += model::cp1252ToUtf8(window()->accessibleRow(k)[0]);
        }
        return s;
    }
    std::string current() {
        const model::plitrec p = shown().flag.pAktiver_Datensatz;
        return p ? model::cp1252ToUtf8(model::text(p->Titel)) : "";
    }
};

constexpr const char* all = "Faust|Die Räuber|Der Zauberberg|Buddenbrooks|Kabale und Liebe";

// One step: what is typed, and what the window shows after it.
struct Step {
    const char* keys;
    const char* rows;
    bool hits;  // the hit list is shown: "Alles anzeigen" offered, "Suche" greyed
};

struct Case {
    const char* what;
    std::vector<Step> steps;
};

class FilterTyping : public Filter, public ::testing::WithParamInterface<Case> {};

TEST_P(FilterTyping, ShowsTheBooksThatContainTheText) {
    openShelf();
    for (const Step& s : GetParam().steps) {
        typeIn(s.keys);
        SCOPED_TRACE(field()->text().toStdString());
        EXPECT_EQ(rows(), s.rows);
        EXPECT_EQ(shown().flag.suche_ein, s.hits);
        EXPECT_EQ(enabled(cm_alle_anzeigen), s.hits);
        EXPECT_EQ(enabled(cm_suchen), !s.hits);
        EXPECT_EQ(enabled(cm_sortieren), !s.hits);
    }
    // Filtering shows; it changes nothing that is saved.
    EXPECT_TRUE(shown().flag.filesaved);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilterTyping,
    ::testing::Values(
        Case{"typing narrows and erasing widens",
             {{"m", "Die Räuber|Der Zauberberg|Buddenbrooks|Kabale und Liebe", true},
              {"a", "Der Zauberberg|Buddenbrooks", true},
              {"nn", "Der Zauberberg|Buddenbrooks", true},
              {"\b\b\b", "Die Räuber|Der Zauberberg|Buddenbrooks|Kabale und Liebe", true},
              {"\b", all, false}}},
        Case{"title, author and publisher count, folded as the search folds",
             {{"RAU", "Die Räuber", true},
              {"\b\b\bgoe", "Faust", true},
              {"\b\b\binsel", "Faust", true}}},
        Case{"escape empties the field and shows all",
             {{"schiller", "Die Räuber|Kabale und Liebe", true}, {"\x1b", all, false}}},
        Case{"a text that nothing contains shows no book",
             {{"xyz", "", true}, {"\b\b\b", all, false}}}),
    testnames::by(&Case::what));

TEST_F(Filter, PrintingTheHitsPrintsWhatItShows) {
    openShelf();
    platform::CapturedPrinter drucker;
    platform::TextPrinter* previous = platform::setPrinter(&drucker);
    typeIn("mann");
    person.expectDialog("Drucken").check(id_SucheDrucken).press(id_Ok);
    command(cm_drucken);
    platform::setPrinter(previous);
    ASSERT_EQ(drucker.jobs().size(), 1u);
    EXPECT_EQ(drucker.lastJob().title, "Suchlis");
    EXPECT_EQ(drucker.lastJob().lines(),
              (std::vector<std::string>{"Titel, Autor & Verlag", "Der Zauberberg  Mann  Fischer",
                                        "Buddenbrooks  Mann  Fischer"}));
}

TEST_F(Filter, ShowingAllEndsItAndEmptiesTheField) {
    openShelf();
    typeIn("fischer");
    EXPECT_EQ(rows(), "Der Zauberberg|Buddenbrooks");
    command(cm_alle_anzeigen);
    EXPECT_EQ(rows(), all);
    EXPECT_TRUE(field()->text().isEmpty());
    EXPECT_FALSE(enabled(cm_alle_anzeigen));
    // The next text filters the whole catalogue again.
    typeIn("reclam");
    EXPECT_EQ(rows(), "Die Räuber|Kabale und Liebe");
}

// The book the user was on stays current while it is a hit; otherwise the first hit is.
TEST_F(Filter, TheCurrentBookStaysWhileItIsAHit) {
    openShelf();
    shown().flag.pAktiver_Datensatz = shown().anfang->next->next->next;  // Buddenbrooks
    typeIn("mann");
    EXPECT_EQ(current(), "Buddenbrooks");
    typeIn("\b\b\b\bzauber");
    EXPECT_EQ(current(), "Der Zauberberg");
    typeIn("x");
    EXPECT_EQ(current(), "Der Zauberberg");  // no hit: it stays what it was
}

// Ctrl+K takes the keyboard to the field, its text selected; Escape on the empty field,
// Return and Down give it back to the list.
TEST_F(Filter, CtrlKGoesToTheFieldAndBackToTheList) {
    openShelf();
    QWidget* list = window()->widget();
    typeIn("faust");
    for (const Qt::Key back : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Down}) {
        list->setFocus();
        QApplication::setActiveWindow(frame().widget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier);
        ASSERT_EQ(QApplication::focusWidget(), field());
        if (back == Qt::Key_Escape) {
            EXPECT_EQ(field()->selectedText(), "faust");
            typeIn("\x1b");  // empties the field first
            EXPECT_EQ(QApplication::focusWidget(), field());
        }
        QTest::keyClick(field(), back);
        EXPECT_EQ(QApplication::focusWidget(), list);
    }
}

// Without a book there is nothing to filter: the field and its command are greyed.
TEST_F(Filter, TheFieldIsGreyedWhileThereIsNoBook) {
    command(cm_MDIFileNew);
    ASSERT_NE(window(), nullptr);
    EXPECT_FALSE(field()->isEnabled());
    EXPECT_FALSE(enabled(cm_filtern));
    person.expectDialog("Datensatz eingeben")
        .type(id_Titel, "Woyzeck")
        .type(id_Name, "Büchner")
        .press(id_Ok);
    command(cm_datensatz_anlegen);
    EXPECT_TRUE(field()->isEnabled());
    EXPECT_TRUE(enabled(cm_filtern));
    typeIn("woy");
    EXPECT_EQ(rows(), "Woyzeck");
}

}  // namespace
}  // namespace uitest
