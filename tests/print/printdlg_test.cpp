#include "print/printdlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scripted_user.h"
#include "resources/ids.h"
#include "tests/names.h"
#include "tests/print/fixture.h"

using namespace printtest;
using platform::testing::ScriptedUser;

namespace {

class PrintDialog : public Report {
  protected:
    void SetUp() override {
        Report::SetUp();
        model::plitrec a = eintrag({.Titel = "Alpha", .Name = "Meier", .Verlag = "Nord"});
        eintrag({.Titel = "Beta", .Name = "Schulz", .nummer = 2});
        memodatei(2, memotest::zeilen({"abc"}));
        treffer(a);
        model::flag->pAktiver_Datensatz = a->next;
    }
    int ausfuehren() {
        print::tprintdlg dlg(nullptr);
        return dlg.Execute();
    }
    ScriptedUser person;
};

struct Wahl {
    const char* was;
    int wahl;  // the radio button clicked before OK; 0: none
    const char* titel;
    std::size_t zeilen;
    std::string erste;
    friend void PrintTo(const Wahl& w, std::ostream* os) { *os << w.was; }
};

class PrintChoice : public PrintDialog, public ::testing::WithParamInterface<Wahl> {};

TEST_P(PrintChoice, OkPrintsTheChosenReport) {
    const Wahl& w = GetParam();
    person.expectDialog("Drucken");
    if (w.wahl != 0) person.check(w.wahl);
    person.press(ids::id_Ok);
    EXPECT_EQ(ausfuehren(), ids::id_Ok);
    ASSERT_EQ(drucker.jobs().size(), 1u);
    EXPECT_EQ(drucker.lastJob().title, w.titel);
    const auto zeilen = drucker.lastJob().lines();
    ASSERT_EQ(zeilen.size(), w.zeilen);
    EXPECT_EQ(zeilen.front(), w.erste);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintChoice,
    ::testing::Values(
        Wahl{"all entries are chosen at first", 0, "Gesamt", 3, "Titel, Autor & Verlag"},
        Wahl{"all entries", ids::id_allesDrucken, "Gesamt", 3, "Titel, Autor & Verlag"},
        Wahl{"the hits", ids::id_SucheDrucken, "Suchlis", 2, "Titel, Autor & Verlag"},
        Wahl{"the active entry", ids::id_aktiverDs, "Derizir", 11, "Titel         : Beta"},
        Wahl{"the active entry with its memo", ids::id_aktiverDsMemo, "Derizir", 13,
             "Titel         : Beta"}),
    testnames::by(&Wahl::was));

// Without a current record (a catalogue without records) the entry reports print
// nothing, and the user is told so.
TEST_F(PrintDialog, AnEntryReportWithoutACurrentRecordIsReported) {
    model::flag->pAktiver_Datensatz = nullptr;
    for (int wahl : {ids::id_aktiverDs, ids::id_aktiverDsMemo}) {
        person.expectDialog("Drucken")
            .check(wahl)
            .press(ids::id_Ok)
            .expectMessage("Es ist kein Datensatz ausgewählt. Es wurde nichts gedruckt.", "Drucken",
                           platform::MB_ICONSTOP);
        EXPECT_EQ(ausfuehren(), ids::id_Ok) << wahl;
    }
    EXPECT_TRUE(drucker.jobs().empty());
}

TEST_F(PrintDialog, CancelPrintsNothing) {
    person.expectDialog("Drucken").check(ids::id_aktiverDs).press(ids::id_Cancel);
    EXPECT_EQ(ausfuehren(), ids::id_Cancel);
    EXPECT_TRUE(drucker.jobs().empty());
}

// What the dialog tells the person for each kind of failure.
std::string meldung(print::Outcome e) {
    switch (e) {
        case print::Outcome::noPrinter:
            return "Es ist kein Drucker eingerichtet. Es wurde nichts gedruckt.";
        case print::Outcome::notStarted:
            return "Der Drucker kann nicht benutzt werden. Es wurde nichts gedruckt.";
        default:
            return "Der Druckauftrag konnte nicht abgeschlossen werden.";
    }
}

class PrintFault : public PrintDialog, public ::testing::WithParamInterface<Defekt> {};

TEST_P(PrintFault, APrinterThatDoesNotWorkIsReported) {
    stoere(GetParam());
    person.expectDialog("Drucken")
        .press(ids::id_Ok)
        .expectMessage(meldung(GetParam().ergebnis), "Drucken", platform::MB_ICONSTOP);
    EXPECT_EQ(ausfuehren(), ids::id_Ok);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintFault, ::testing::ValuesIn(defekte),
                         testnames::by(&Defekt::was));

}  // namespace
