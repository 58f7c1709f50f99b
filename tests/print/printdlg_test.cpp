// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/printdlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/scripted_user.h"
#include "resources/ids.h"
#include "tests/names.h"
#include "tests/print/fixture.h"

using namespace printtest;
using platform::testing::ScriptedUser;

namespace {

// Drives the print dialog with a scripted user and checks which report reaches the captured
// printer and which message the user sees. The fixture prepares two entries, one hit, a current
// record and a memo, chosen so that the reports differ in title, length or first line. A test
// first scripts the clicks and expected messages, then calls run(), which shows the dialog and
// returns the button's id. Afterwards it looks at the printer's jobs.
class PrintDialog : public Report {
  protected:
    // The base set-up goes first, since it enters the memo directory in the catalogue and installs
    // the printer. Alpha is the only hit and Beta has the memo, so a report that picks the wrong
    // source shows the wrong lines.
    void SetUp() override {
        Report::SetUp();
        model::plitrec a = addEntry({.Titel = "Alpha", .Name = "Meier", .Verlag = "Nord"});
        addEntry({.Titel = "Beta", .Name = "Schulz", .nummer = 2});
        writeMemo(2, memotest::memoLines({"abc"}));
        addHit(a);
        // addEntry appends, so the record after Alpha is Beta.
        catalogue.flag.pAktiver_Datensatz = a->next;
    }
    // Builds a new dialog for each call, so no choice carries over from an earlier run. The user's
    // steps have to be scripted beforehand.
    int run() {
        print::tprintdlg dlg(nullptr, catalogue, files);
        return dlg.Execute();
    }
    ScriptedUser person;
};

struct ChoiceCase {
    const char* what;
    int choice;  // the radio button clicked before OK; 0: none
    const char* titel;
    // Number of printed lines, with the heading of a list included.
    std::size_t expectedLines;
    std::string first;
    friend void PrintTo(const ChoiceCase& w, std::ostream* os) { *os << w.what; }
};

class PrintChoice : public PrintDialog, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(PrintChoice, OkPrintsTheChosenReport) {
    const ChoiceCase& w = GetParam();
    person.expectDialog("Drucken");
    // With 0 no button is clicked, which tests the dialog's own preselection.
    if (w.choice != 0) person.check(w.choice);
    person.press(ids::id_Ok);
    EXPECT_EQ(run(), ids::id_Ok);
    ASSERT_EQ(printer.jobs().size(), 1u);
    EXPECT_EQ(printer.lastJob().title, w.titel);
    // Holds the lines that were really printed; w.expectedLines is the number wanted.
    const auto expectedLines = printer.lastJob().lines();
    ASSERT_EQ(expectedLines.size(), w.expectedLines);
    EXPECT_EQ(expectedLines.front(), w.first);
}

// The counts follow from the fixture: heading plus two entries is 3, heading plus one hit is 2, an
// entry is 11, and its memo adds a heading and "abc", which makes 13.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintChoice,
    ::testing::Values(
        ChoiceCase{"all entries are chosen at first", 0, "Gesamt", 3, "Titel, Autor & Verlag"},
        ChoiceCase{"all entries", ids::id_allesDrucken, "Gesamt", 3, "Titel, Autor & Verlag"},
        ChoiceCase{"the hits", ids::id_SucheDrucken, "Suchlis", 2, "Titel, Autor & Verlag"},
        ChoiceCase{"the active entry", ids::id_aktiverDs, "Derizir", 11, "Titel         : Beta"},
        ChoiceCase{"the active entry with its memo", ids::id_aktiverDsMemo, "Derizir", 13,
                   "Titel         : Beta"}),
    testnames::by(&ChoiceCase::what));

// Without a current record (a catalogue without records) the entry reports print
// nothing, and the user is told so.
TEST_F(PrintDialog, AnEntryReportWithoutACurrentRecordIsReported) {
    catalogue.flag.pAktiver_Datensatz = nullptr;
    for (int choice : {ids::id_aktiverDs, ids::id_aktiverDsMemo}) {
        person.expectDialog("Drucken")
            .check(choice)
            .press(ids::id_Ok)
            .expectMessage("Es ist kein Datensatz ausgewählt. Es wurde nichts gedruckt.", "Drucken",
                           platform::MB_ICONSTOP);
        // The dialog still ends with OK after the message; the failure does not change its result.
        EXPECT_EQ(run(), ids::id_Ok) << choice;
    }
    EXPECT_TRUE(printer.jobs().empty());
}

// An entry report is chosen and a current record exists, so only the cancel button keeps a job
// from being printed.
TEST_F(PrintDialog, CancelPrintsNothing) {
    person.expectDialog("Drucken").check(ids::id_aktiverDs).press(ids::id_Cancel);
    EXPECT_EQ(run(), ids::id_Cancel);
    EXPECT_TRUE(printer.jobs().empty());
}

// What the dialog tells the person for each kind of failure.
std::string messageFor(print::Outcome e) {
    switch (e) {
        case print::Outcome::noPrinter:
            return "Es ist kein Drucker eingerichtet. Es wurde nichts gedruckt.";
        case print::Outcome::notStarted:
            return "Der Drucker kann nicht benutzt werden. Es wurde nichts gedruckt.";
        // Serves notFinished, the remaining outcome in printerFaults. Its text does not say that
        // nothing was printed, because the job had already started.
        default:
            return "Der Druckauftrag konnte nicht abgeschlossen werden.";
    }
}

class PrintFault : public PrintDialog, public ::testing::WithParamInterface<PrinterFault> {};

// Makes no choice, so the preselected list of all entries is what meets the broken printer.
TEST_P(PrintFault, APrinterThatDoesNotWorkIsReported) {
    breakPrinter(GetParam());
    person.expectDialog("Drucken")
        .press(ids::id_Ok)
        .expectMessage(messageFor(GetParam().outcome), "Drucken", platform::MB_ICONSTOP);
    EXPECT_EQ(run(), ids::id_Ok);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintFault, ::testing::ValuesIn(printerFaults),
                         testnames::by(&PrinterFault::what));

}  // namespace
