// SPDX-License-Identifier: GPL-3.0-or-later
// Printing as a whole command: menu, print dialog, the job on the printer.
#include <gtest/gtest.h>

#include <vector>

#include "printer/testing/capturedprinter.h"
#include "tests/names.h"
#include "tests/ui/program.h"

namespace uitest {
namespace {

// Runs the print, preview and printer setup commands through the whole program, with a printer
// that captures jobs in place of the real one. SetUp starts the program and then swaps the printer
// in; TearDown puts the earlier one back before the program closes. A test first scripts the
// dialogs it expects, then sends the command, and afterwards looks at the captured jobs, the
// previewed jobs or the chosen printer.
class PrintCommand : public Program {
  protected:
    void SetUp() override {
        Program::SetUp();
        previous = platform::setPrinter(&drucker);
    }
    void TearDown() override {
        // The platform holds a plain pointer to drucker, a member of this fixture, so it has to be
        // replaced before the fixture is destroyed.
        platform::setPrinter(previous);
        Program::TearDown();
    }
    platform::CapturedPrinter drucker;
    platform::TextPrinter* previous = nullptr;
};

TEST_F(PrintCommand, TheMenuCommandPrintsTheWholeListAndChangesNothing) {
    openCatalogue(
        catalogue("b.lit", "pw", {book("Alpha", "Meier", "Nord"), book("Beta", "Schulz")}), "pw");
    ASSERT_NE(window(), nullptr);
    ASSERT_TRUE(enabled(ids::cm_drucken));
    person.expectDialog("Drucken").press(ids::id_Ok);
    command(ids::cm_drucken);
    EXPECT_TRUE(person.done());
    ASSERT_EQ(drucker.jobs().size(), 1u);
    EXPECT_EQ(drucker.lastJob().title, "Gesamt");
    // Fields are joined by two blanks, and an empty one keeps its separator: Beta has no
    // publisher, so its line ends in two blanks.
    EXPECT_EQ(drucker.lastJob().lines(),
              (std::vector<std::string>{"Titel, Autor & Verlag", "Alpha  Meier  Nord",
                                        "Beta  Schulz  "}));
    EXPECT_TRUE(shown().flag.filesaved);
}

struct PreviewCase {
    const char* what;
    int choice;         // the report picked in the print dialog
    const char* title;  // of the job the preview shows
    const char* first;  // its first line
};

// PrintCommand already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class Preview : public PrintCommand, public ::testing::WithParamInterface<PreviewCase> {};

// The preview shows the report picked, as it would print, and prints nothing.
TEST_P(Preview, ShowsThePickedReportAndPrintsNothing) {
    // Beta's return date lies before the fixture's fixed date of 22 December 2026, so opening asks
    // the overdue question, which is answered with No.
    openCatalogue(
        catalogue("b.lit", "pw",
                  {book("Alpha", "Meier", "Nord"), book("Beta", "Schulz", "", "01.01.90")}),
        "pw", platform::IDNO);
    ASSERT_TRUE(enabled(ids::cm_seitenansicht));
    std::vector<platform::CapturedJob> previewed;
    // The whole script must stand before the command is sent, because the dialogs and the preview
    // run inside it. The callback copies the jobs so that they can be checked afterwards.
    person.expectDialog("Drucken")
        .check(GetParam().choice)
        .press(ids::id_Ok)
        .expectPrintPreview(
            [&](const std::vector<platform::CapturedJob>& jobs) { previewed = jobs; });
    command(ids::cm_seitenansicht);
    EXPECT_TRUE(drucker.jobs().empty());
    ASSERT_EQ(previewed.size(), 1u);
    EXPECT_EQ(previewed[0].title, GetParam().title);
    ASSERT_FALSE(previewed[0].lines().empty());
    EXPECT_EQ(previewed[0].lines()[0], GetParam().first);
    EXPECT_TRUE(shown().flag.filesaved);
}

INSTANTIATE_TEST_SUITE_P(Cases, Preview,
                         ::testing::Values(PreviewCase{"WholeList", ids::id_allesDrucken, "Gesamt",
                                                       "Titel, Autor & Verlag"},
                                           PreviewCase{"OverdueHits", ids::id_SucheDrucken,
                                                       "Suchlis", "Titel, Autor & Verlag"},
                                           PreviewCase{"ActiveEntry", ids::id_aktiverDs, "Derizir",
                                                       "Titel         : Alpha"}),
                         testnames::by(&PreviewCase::what));

TEST_F(PrintCommand, CancelInThePrintDialogShowsNoPreview) {
    openCatalogue(catalogue("b.lit", "pw", {book("Alpha", "Meier")}), "pw");
    // No preview step is scripted here, and TearDown checks that the scripted dialog was really
    // used up.
    person.expectDialog("Drucken").press(ids::id_Cancel);
    command(ids::cm_seitenansicht);
    EXPECT_TRUE(drucker.jobs().empty());
}

// The choice holds for the rest of the run, also chosen before any catalogue is open;
// cancelling keeps the one made before.
TEST_F(PrintCommand, PrinterSetupKeepsItsChoiceUntilTheProgramEnds) {
    // Holds because SetUp forgets any earlier choice; a printer picked in one test would otherwise
    // carry over into the next.
    EXPECT_EQ(platform::chosenPrinter(), nullptr);
    ASSERT_TRUE(enabled(ids::cm_drucker_einrichten));
    const platform::PrinterChoice pdf{"", dir.file("liste.pdf"), "A4", false};
    // Two dialogs are queued, one for each command below: the first picks the printer, the second
    // is cancelled.
    person.expectPrinterDialog().choosePrinter(pdf).expectPrinterDialog().cancel();
    command(ids::cm_drucker_einrichten);
    command(ids::cm_drucker_einrichten);
    ASSERT_NE(platform::chosenPrinter(), nullptr);
    EXPECT_EQ(*platform::chosenPrinter(), pdf);
}

}  // namespace
}  // namespace uitest
