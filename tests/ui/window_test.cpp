// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue window as today's users expect it: it fills the frame, the frame
// names it, and the book worked on stays in sight.

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMdiSubWindow>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/ui/program.h"

using namespace ids;
using namespace platform;

namespace uitest {
namespace {

class Window : public Program {
  protected:
    // The sub-window around the catalogue window's view (and the field above it).
    QMdiSubWindow* sub() {
        for (QWidget* w = window() ? window()->widget() : nullptr; w != nullptr;
             w = w->parentWidget())
            if (auto* s = qobject_cast<QMdiSubWindow*>(w)) return s;
        return nullptr;
    }
    QString frameCaption() { return frame().widget()->windowTitle(); }

    // Ninety books "B00" to "B89", in title order, the first one current.
    void openNinety() {
        std::vector<fixture::Fields> books;
        for (int i = 0; i < 90; ++i) {
            char t[4];
            std::snprintf(t, sizeof t, "B%02d", i);
            books.push_back(book(t, "x", "", i == 70 ? "01.01.90" : ""));
        }
        openCatalogue(catalogue("n.lit", "", books), "", IDNO);
        ASSERT_NE(window(), nullptr);
    }
    std::string current() {
        const model::plitrec p = shown().flag.pAktiver_Datensatz;
        return p ? std::string(model::text(p->Titel)) : "-";
    }
    // The row of the current book in the full list, and whether the window shows it.
    long currentRow() {
        long k = 0;
        for (model::plitrec p = shown().anfang; p && p != shown().flag.pAktiver_Datensatz;
             p = p->next)
            ++k;
        return k;
    }
    bool currentInView() {
        const long top = window()->Scroller->YPos;
        const long page =
            (window()->GetClientRect().bottom - window()->headerHeight()) / window()->rowHeight();
        return currentRow() >= top && currentRow() < top + page;
    }
    void edit(const char* titel) {
        person.expectDialog("Datensatz eingeben").clear(id_Titel).type(id_Titel, titel);
        person.type(id_Name, "x").press(id_Ok);
    }
};

TEST_F(Window, OpensMaximisedAndTheFrameNamesItsCatalogue) {
    const std::string path = catalogue("k.lit", "", {book("Faust", "Goethe")});
    openCatalogue(path, "");
    ASSERT_NE(sub(), nullptr);
    EXPECT_TRUE(sub()->isMaximized());
    EXPECT_EQ(frameCaption(), QString::fromStdString("Quillora - [" + path + "]"));

    // Save As renames it; closing gives the frame its own name back.
    const std::string other = dir.file("neu.lit");
    person.expectFileDialog(FileDialogKind::Save)
        .choose(other)
        .expectDialog("Zugangsprüfung")
        .press(id_Ok);
    command(cm_FileSaveAs);
    EXPECT_EQ(frameCaption(), QString::fromStdString("Quillora - [" + other + "]"));
    command(cm_schliessen);
    EXPECT_EQ(frameCaption(), "Quillora");
}

TEST_F(Window, ANewBookBecomesCurrentAndIsScrolledIntoView) {
    openNinety();
    edit("Z");
    command(cm_datensatz_anlegen);
    EXPECT_EQ(current(), "Z");
    EXPECT_EQ(currentRow(), 90);
    EXPECT_TRUE(currentInView());
}

TEST_F(Window, AChangedBookIsFollowedToItsNewPlace) {
    openNinety();
    person.expectDialog("Datensatz eingeben").clear(id_Titel).type(id_Titel, "Z").press(id_Ok);
    command(cm_datensatz_aendern);
    EXPECT_EQ(current(), "Z");
    EXPECT_EQ(currentRow(), 89);
    EXPECT_TRUE(currentInView());
}

// Showing all books after the hits keeps the current one in sight instead of going
// back to the top.
TEST_F(Window, ShowingAllKeepsTheCurrentBookInView) {
    openNinety();
    person.expectDialog("Suchen nach...").type(id_suchTitel, "B70").press(id_Ok);
    command(cm_suchen);
    ASSERT_EQ(current(), "B70");
    command(cm_alle_anzeigen);
    EXPECT_EQ(current(), "B70");
    EXPECT_GT(window()->Scroller->YPos, 0);
    EXPECT_TRUE(currentInView());
}

}  // namespace
}  // namespace uitest
