/*
 * Drives the commands that create, change and delete records through their dialogs, then checks
 * the linked record list, the flags, the menu states and the scroll ranges. A test first queues
 * what the user will do on person and then issues the command with befehl, which plays the queued
 * steps; results are read straight from the global model. The list is read forwards from anfang
 * and, where links are at risk, backwards from ende as well. Tests that follow a record through a
 * change hold its pointer, so they also show that the same node is relinked and not replaced.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <map>
#include <string>
#include <vector>

#include "tests/ui/program.h"

using namespace ids;
using namespace platform;
using fixture::Fields;
using model::flag;
using model::plitrec;

namespace uitest {
namespace {

// Both the create and the change dialog carry this title, so a test tells them apart only by the
// command it issues.
constexpr const char* kEingabe = "Datensatz eingeben";
constexpr const char* kDatumFalsch = "Das Datum vom Format : 00.00.00 sein";

class RecordCommands : public Program {
  protected:
    // Creates a record through the dialog, as the user does with F5.
    void anlegen(const std::string& titel, const std::string& name, const std::string& datum = "") {
        // The input is queued before the command below, because the dialog opens and closes while
        // that command runs. Queued afterwards, it would come too late.
        person.expectDialog(kEingabe).type(id_Titel, titel).type(id_Name, name);
        // An empty datum leaves the date field untouched, which OK accepts.
        if (!datum.empty()) person.type(id_Abgdatum, datum);
        person.press(id_Ok);
        befehl(cm_datensatz_anlegen);
    }
    // Returns the first match in list order, so with duplicate titles the later ones are not
    // reachable this way. A title that is not in the list gives nullptr.
    plitrec satz(const std::string& titel) {
        for (plitrec p = model::anfang; p; p = p->next)
            if (model::text(p->Titel) == titel) return p;
        return nullptr;
    }
    // Titles of the hit list in its own order. A hit node holds no title itself but points to its
    // record through pElement, so a node left behind after its record was deleted would be
    // followed here.
    static std::vector<std::string> treffer() {
        std::vector<std::string> t;
        for (model::psuchrec h = model::sanfang; h != nullptr; h = h->next)
            t.emplace_back(model::text(h->pElement->Titel));
        return t;
    }
    // The list walked from ende along prev, reversed: must equal titel() when the links agree.
    static std::vector<std::string> rueckwaerts() {
        std::vector<std::string> t;
        for (plitrec p = model::ende; p != nullptr; p = p->prev)
            t.insert(t.begin(), std::string(model::text(p->Titel)));
        return t;
    }
    // Gives "-" when there is no current record, so that the comparison fails with readable text
    // instead of reading through a null pointer.
    std::string aktiv() {
        return flag->pAktiver_Datensatz ? std::string(model::text(flag->pAktiver_Datensatz->Titel))
                                        : "-";
    }
};

TEST_F(RecordCommands, TheFirstBecomesCurrentAndSwitchesTheMenus) {
    befehl(cm_MDIFileNew);
    // Must stop the test here, since the window is dereferenced further down.
    ASSERT_NE(fenster(), nullptr);
    EXPECT_FALSE(an(cm_datensatz_aendern));
    anlegen("Faust", "Goethe", "01.02.96");
    EXPECT_EQ(titel(), std::vector<std::string>{"Faust"});
    EXPECT_EQ(aktiv(), "Faust");
    EXPECT_EQ(flag->datensatzzahl, 1);
    EXPECT_FALSE(flag->filesaved);
    EXPECT_EQ(fenster()->Scroller->YRange, 1);
    for (int id : {cm_save, cm_FileSaveAs, cm_drucken, cm_datensatz_aendern, cm_datensatz_loeschen,
                   cm_suchen, cm_sortieren})
        EXPECT_TRUE(an(id)) << id;
    // Kept from before the second record is created: by then this one is no longer the head and
    // can be recognised by its pointer alone.
    const plitrec faust = model::anfang;
    EXPECT_EQ(model::text(faust->Name), "Goethe");
    EXPECT_EQ(model::text(faust->Abgdatum), "01.02.96");
    EXPECT_EQ(faust->nummer, 0);

    anlegen("Anna Karenina", "Tolstoi");
    // The later record sorts before the earlier one and becomes the head, yet the current record
    // stays with Faust. Being current therefore follows the record, not the position in the list.
    EXPECT_EQ(titel(), (std::vector<std::string>{"Anna Karenina", "Faust"}));
    EXPECT_EQ(flag->pAktiver_Datensatz, faust);
    EXPECT_EQ(flag->datensatzzahl, 2);
    // The vertical range equals the number of records: 1 after the first, 2 now.
    EXPECT_EQ(fenster()->Scroller->YRange, 2);
}

TEST_F(RecordCommands, EveryFieldGoesIntoTheRecord) {
    befehl(cm_MDIFileNew);
    person.expectDialog(kEingabe)
        .type(id_Titel, "Der Prozess")
        .type(id_Name, "Kafka")
        .type(id_Vorname, "Franz")
        .type(id_Verlag, "Fischer")
        .type(id_isbn, "3-596-29420-7")
        .type(id_Abgdatum, "31.12.99")
        .type(id_signatur, "K 12")
        .type(id_diskriptor1, "Roman")
        .type(id_diskriptor5, "Gericht")
        .press(id_Ok);
    befehl(cm_datensatz_anlegen);
    ASSERT_NE(model::anfang, nullptr);
    const model::tlitrec& r = *model::anfang;
    EXPECT_EQ(model::text(r.Vorname), "Franz");
    EXPECT_EQ(model::text(r.Verlag), "Fischer");
    EXPECT_EQ(model::text(r.ISBN), "3-596-29420-7");
    EXPECT_EQ(model::text(r.signatur), "K 12");
    // The record's descriptors count from 1, as the dialog ids do: id_diskriptor1 goes to
    // diskriptor[1]. Filling 1 and 5 and finding 2 empty shows that a gap is kept and later
    // entries do not move up.
    EXPECT_EQ(model::text(r.diskriptor[1]), "Roman");
    EXPECT_EQ(model::text(r.diskriptor[2]), "");
    EXPECT_EQ(model::text(r.diskriptor[5]), "Gericht");

    // The change dialog shows every field of the record.
    person.expectDialog(kEingabe)
        .inspect([](TDialog& d) {
            // Large enough for the longest expected text with its terminator. The check runs while
            // the dialog is open, and Cancel then leaves the record alone.
            char b[64];
            const std::pair<int, const char*> felder[] = {
                {id_Titel, "Der Prozess"},  {id_Name, "Kafka"},         {id_Vorname, "Franz"},
                {id_Verlag, "Fischer"},     {id_isbn, "3-596-29420-7"}, {id_Abgdatum, "31.12.99"},
                {id_signatur, "K 12"},      {id_diskriptor1, "Roman"},  {id_diskriptor4, ""},
                {id_diskriptor5, "Gericht"}};
            for (const auto& [id, text] : felder) {
                d.GetDlgItemText(id, b, sizeof b);
                EXPECT_STREQ(b, text) << id;
            }
        })
        .press(id_Cancel);
    befehl(cm_datensatz_aendern);
}

TEST_F(RecordCommands, InputsAreLimited) {
    befehl(cm_MDIFileNew);
    // Longer than the largest limit, which is 50, so every text field has something to cut off.
    const std::string lang(60, 'x');
    person.expectDialog(kEingabe);
    for (int id : {id_Titel, id_Name, id_Vorname, id_Verlag, id_isbn, id_signatur, id_diskriptor1,
                   id_diskriptor2, id_diskriptor3, id_diskriptor4, id_diskriptor5})
        person.type(id, lang);
    // Ten characters are typed but the field takes eight, leaving "01.01.20". That still has the
    // form of a date, so OK accepts it without a message and the year reads 20.
    person.type(id_Abgdatum, "01.01.2026").press(id_Ok);
    befehl(cm_datensatz_anlegen);
    ASSERT_NE(model::anfang, nullptr);
    const model::tlitrec& r = *model::anfang;
    EXPECT_EQ(model::text(r.Titel).size(), 50u);
    EXPECT_EQ(model::text(r.Name).size(), 50u);
    EXPECT_EQ(model::text(r.Vorname).size(), 30u);
    EXPECT_EQ(model::text(r.Verlag).size(), 50u);
    EXPECT_EQ(model::text(r.ISBN).size(), 13u);
    EXPECT_EQ(model::text(r.signatur).size(), 17u);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(model::text(r.diskriptor[i]).size(), 30u) << i;
    EXPECT_EQ(model::text(r.Abgdatum), "01.01.20");
}

// Records can be created up to the largest count the file's count field holds.
struct Grenze {
    const char* was;
    // Number of records in the file before one more is attempted.
    std::uint32_t vorhanden;
    // Whether one more record is accepted. The expected count, the presence of the new title and
    // the saved flag all follow from this.
    bool angelegt;
};
class RecordLimit : public RecordCommands, public ::testing::WithParamInterface<Grenze> {};

TEST_P(RecordLimit, UpToTheLargestStorableNumber) {
    // All the records are equal, so the title "neu" can only come from the create dialog.
    std::vector<Fields> saetze(GetParam().vorhanden, buch("t", "n"));
    oeffnen(katalog("voll.lit", "", saetze), "");
    ASSERT_NE(fenster(), nullptr);
    if (GetParam().angelegt) {
        anlegen("neu", "n");
    } else {
        // A message is queued here and no dialog: at the limit the refusal comes instead of the
        // input, not after it.
        person.expectMessage("Es können keine weiteren Datensätze angelegt werden", "Information",
                             MB_ICONHAND);
        befehl(cm_datensatz_anlegen);
    }
    // From 65534 records the count goes to 65535, the last one accepted; from 65535 it stays where
    // it is.
    EXPECT_EQ(flag->datensatzzahl, GetParam().vorhanden + (GetParam().angelegt ? 1 : 0));
    EXPECT_EQ(satz("neu") != nullptr, GetParam().angelegt);
    // A refused attempt leaves the catalogue marked as saved.
    EXPECT_EQ(flag->filesaved, !GetParam().angelegt);
}
INSTANTIATE_TEST_SUITE_P(Cases, RecordLimit,
                         ::testing::Values(Grenze{"UeberDreitausend", 3000, true},
                                           Grenze{"DerLetzte", 65534, true},
                                           Grenze{"Voll", 65535, false}),
                         [](const auto& info) {
                             // Test names have to be unique within the suite and may not contain
                             // blanks or punctuation. The count makes them differ, as in
                             // 65534RecordsTakeOneMore.
                             return std::to_string(info.param.vorhanden) +
                                    (info.param.angelegt ? "RecordsTakeOneMore"
                                                         : "RecordsAreTheLimit");
                         });

TEST_F(RecordCommands, CancelChangesNothing) {
    oeffnen(katalog("b.lit", "", {buch("A", "x"), buch("C", "y")}), "");
    // Compared as a pointer at the end, so a current record replaced by an equal copy would be
    // noticed too.
    const plitrec vorher = flag->pAktiver_Datensatz;
    person.expectDialog(kEingabe).type(id_Titel, "B").type(id_Name, "z").press(id_Cancel);
    befehl(cm_datensatz_anlegen);
    // The change dialog opens with the record's own title, so it is cleared before typing. Had
    // either input been taken, "B" would have landed between A and C, and "Z" would have moved A
    // to the end.
    person.expectDialog(kEingabe).clear(id_Titel).type(id_Titel, "Z").press(id_Cancel);
    befehl(cm_datensatz_aendern);
    EXPECT_EQ(titel(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(flag->datensatzzahl, 2);
    EXPECT_EQ(flag->pAktiver_Datensatz, vorher);
    EXPECT_TRUE(flag->filesaved);
}

// What OK does with the input: accept it, ignore it silently, or refuse the date.
enum Folge { angenommen, still, datumFalsch };
struct Eingabe {
    // Becomes the name of the test case, so it must be unique and consist of letters, digits or
    // underscores.
    const char* was;
    const char* titel;
    const char* name;
    const char* datum;
    Folge folge;
};
class RecordInput : public RecordCommands, public ::testing::WithParamInterface<Eingabe> {};

// One script serves all three outcomes: accepted input ends with OK, while the other two leave the
// dialog open and need a Cancel before the command can return.
TEST_P(RecordInput, OkChecksTitleNameAndDate) {
    const Eingabe& e = GetParam();
    befehl(cm_MDIFileNew);
    person.expectDialog(kEingabe)
        .type(id_Titel, e.titel)
        .type(id_Name, e.name)
        .type(id_Abgdatum, e.datum);
    person.press(id_Ok);
    // The message appears between pressing OK and the next look at the dialog, so it must be
    // queued in that place. For a silent refusal nothing is queued.
    if (e.folge == datumFalsch) person.expectMessage(kDatumFalsch, "Fehler", MB_OK);
    if (e.folge != angenommen) {
        // The dialog is still open, with the input as it was.
        person
            .inspect([&e](TDialog& d) {
                char b[16];
                d.GetDlgItemText(id_Abgdatum, b, sizeof b);
                EXPECT_STREQ(b, e.datum);
                EXPECT_FALSE(d.ended());
            })
            .press(id_Cancel);
    }
    befehl(cm_datensatz_anlegen);
    EXPECT_EQ(flag->datensatzzahl, e.folge == angenommen ? 1 : 0);
    EXPECT_EQ(titel().size(), e.folge == angenommen ? 1u : 0u);
    // Refused input followed by Cancel must not mark the catalogue as changed.
    EXPECT_EQ(flag->filesaved, e.folge != angenommen);
    if (e.folge == angenommen) {
        EXPECT_EQ(model::text(model::anfang->Abgdatum), e.datum);
    }
}

// The cases fix the order of the checks: a missing title or name ends the matter silently, so
// "1.2.96" brings the date message only when both are there. A date is either empty or two digits,
// dot, two digits, dot, two digits. The range is not looked at, hence 99.99.99 passes, and a
// single blank counts as a title.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordInput,
    ::testing::Values(Eingabe{"ZeroDate", "A", "x", "00.00.00", angenommen},
                      Eingabe{"NewYearsEve", "A", "x", "31.12.99", angenommen},
                      Eingabe{"WithoutDate", "A", "x", "", angenommen},
                      Eingabe{"OnlyTheFormIsChecked", "A", "x", "99.99.99", angenommen},
                      Eingabe{"ABlankAsTitle", " ", "x", "", angenommen},
                      Eingabe{"ShortDate", "A", "x", "1.2.96", datumFalsch},
                      Eingabe{"Hyphens", "A", "x", "12-03-96", datumFalsch},
                      Eingabe{"TooShort", "A", "x", "12.03.9", datumFalsch},
                      Eingabe{"Letters", "A", "x", "ab.cd.ef", datumFalsch},
                      Eingabe{"WithoutTitleTheDateIsNotChecked", "", "x", "1.2.96", still},
                      Eingabe{"WithoutName", "A", "", "1.2.96", still}),
    [](const auto& info) { return std::string(info.param.was); });

// One command covers the whole script, as the same dialog stays open across the message. The
// rejected date is still in its field, so it has to be cleared before the new one is typed.
TEST_F(RecordCommands, AfterTheDateMessageTheInputCanBeCorrected) {
    befehl(cm_MDIFileNew);
    person.expectDialog(kEingabe)
        .type(id_Titel, "A")
        .type(id_Name, "x")
        .type(id_Abgdatum, "1.2.96")
        .press(id_Ok)
        .expectMessage(kDatumFalsch, "Fehler", MB_OK)
        .clear(id_Abgdatum)
        .type(id_Abgdatum, "01.02.96")
        .press(id_Ok);
    befehl(cm_datensatz_anlegen);
    EXPECT_EQ(titel(), std::vector<std::string>{"A"});
}

TEST_F(RecordCommands, CreatingWhileTheHitsAreShown) {
    // Only A carries a date and is overdue; IDYES accepts the offer to show such records, so the
    // hit list is on display with one entry.
    oeffnen(katalog("b.lit", "", {buch("A", "x", "", "01.01.90"), buch("C", "y")}), "", IDYES);
    ASSERT_TRUE(flag->suche_ein);
    ASSERT_EQ(treffer(), std::vector<std::string>{"A"});
    anlegen("B", "z");
    EXPECT_EQ(titel(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(flag->suche_ein);
    EXPECT_EQ(treffer(), std::vector<std::string>{"A"});
    // The range counts the whole list, 3 records, although a single hit is shown. The new record
    // does not join the hits and does not become current.
    EXPECT_EQ(fenster()->Scroller->YRange, 3);
    EXPECT_EQ(aktiv(), "A");
}

TEST_F(RecordCommands, AChangedPublisherAlonePutsTheRecordBeforeItsNamesakes) {
    oeffnen(
        katalog("f.lit", "", {buch("Faust", "Goethe", "Insel"), buch("Faust", "Goethe", "Reclam")}),
        "");
    // With two records in the file, the tail is the second one, the Reclam edition.
    const plitrec zweiter = model::ende;
    flag->pAktiver_Datensatz = zweiter;
    person.expectDialog(kEingabe).clear(id_Verlag).type(id_Verlag, "dtv").press(id_Ok);
    befehl(cm_datensatz_aendern);
    // Title and name still equal those of the other record, yet the changed one goes from the tail
    // to the head. A change relinks the record even when nothing but the publisher differs.
    EXPECT_EQ(model::anfang, zweiter);
    EXPECT_EQ(model::text(zweiter->Verlag), "dtv");
    // A move has to mend next and prev on both sides; walking the list each way finds a link that
    // was missed in one direction.
    EXPECT_EQ(rueckwaerts(), titel());
    EXPECT_EQ(flag->pAktiver_Datensatz, zweiter);
    EXPECT_FALSE(flag->filesaved);
    EXPECT_EQ(flag->datensatzzahl, 2);
}

TEST_F(RecordCommands, ANewTitleMovesTheRecordAndItStaysCurrent) {
    oeffnen(katalog("b.lit", "", {buch("A", "x"), buch("B", "y"), buch("C", "z")}), "");
    // Here the head itself moves: A becomes D, B takes over as head and this node ends up as the
    // tail, still current.
    const plitrec a = model::anfang;
    ASSERT_EQ(flag->pAktiver_Datensatz, a);
    person.expectDialog(kEingabe).clear(id_Titel).type(id_Titel, "D").press(id_Ok);
    befehl(cm_datensatz_aendern);
    EXPECT_EQ(titel(), (std::vector<std::string>{"B", "C", "D"}));
    EXPECT_EQ(rueckwaerts(), titel());
    EXPECT_EQ(model::ende, a);
    EXPECT_EQ(flag->pAktiver_Datensatz, a);
    EXPECT_EQ(flag->datensatzzahl, 3);
}

// A file may fill a field to its last byte, one character past what can be typed;
// changing another field keeps every field whole.
TEST_F(RecordCommands, FullFieldsFromTheFileStayWholeWhenChanged) {
    // Each length is one more than the dialog lets a user type: 51 against 50, 31 against 30, 14
    // against 13 and 18 against 17.
    Fields f = buch(std::string(51, 'T'), std::string(51, 'N'), std::string(51, 'V'));
    f.Vorname = std::string(31, 'v');
    f.ISBN = std::string(14, 'i');
    f.signatur = std::string(18, 's');
    for (auto& d : f.diskriptor) d = std::string(31, 'd');
    oeffnen(katalog("voll.lit", "", {f}), "");
    // The date alone is edited, but OK takes all fields back from the dialog. Cutting the
    // untouched ones to the typing limit would lose their last character.
    person.expectDialog(kEingabe).clear(id_Abgdatum).type(id_Abgdatum, "01.02.03").press(id_Ok);
    befehl(cm_datensatz_aendern);
    const plitrec r = model::anfang;
    EXPECT_EQ(model::text(r->Titel), f.Titel);
    EXPECT_EQ(model::text(r->Name), f.Name);
    EXPECT_EQ(model::text(r->Vorname), f.Vorname);
    EXPECT_EQ(model::text(r->Verlag), f.Verlag);
    EXPECT_EQ(model::text(r->ISBN), f.ISBN);
    EXPECT_EQ(model::text(r->signatur), f.signatur);
    // The two arrays are offset by one: the record counts from 1, the file fixture from 0, so
    // diskriptor[1] belongs to f.diskriptor[0].
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(model::text(r->diskriptor[i]), f.diskriptor[i - 1]);
    EXPECT_EQ(model::text(r->Abgdatum), "01.02.03");
}

// A file may hold a record without a title; changing it must link it exactly once.
TEST_F(RecordCommands, ARecordWithoutTitleFromTheFileIsLinkedOnce) {
    oeffnen(katalog("b.lit", "", {buch("", "x"), buch("B", "y")}), "");
    const plitrec ohne = model::anfang;
    ASSERT_EQ(flag->pAktiver_Datensatz, ohne);
    // No clear is needed, as the title field opens empty.
    person.expectDialog(kEingabe).type(id_Titel, "C").press(id_Ok);
    befehl(cm_datensatz_aendern);
    // A node linked twice would show up as a third entry or as a difference between the two
    // directions.
    EXPECT_EQ(titel(), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(rueckwaerts(), titel());
    EXPECT_EQ(model::ende, ohne);
}

TEST_F(RecordCommands, DeletingAsksWithTheTitle) {
    oeffnen(katalog("f.lit", "", {buch("Faust", "Goethe")}), "");
    person
        .expectMessage("Wollen Sie den aktuellen Datensatz: 'Faust' wirklich löschen ?", "Löschen",
                       MB_YESNO)
        .answer(IDNO);
    // After No, the record and the saved flag must be as before, so that the second round starts
    // from the same state.
    befehl(cm_datensatz_loeschen);
    EXPECT_EQ(titel(), std::vector<std::string>{"Faust"});
    EXPECT_TRUE(flag->filesaved);

    person
        .expectMessage("Wollen Sie den aktuellen Datensatz: 'Faust' wirklich löschen ?", "Löschen",
                       MB_YESNO)
        .answer(IDYES);
    befehl(cm_datensatz_loeschen);
    // Deleting the only record has to reset both ends of the list and the current record, or they
    // would point to a released node.
    EXPECT_EQ(model::anfang, nullptr);
    EXPECT_EQ(model::ende, nullptr);
    EXPECT_EQ(flag->datensatzzahl, 0);
    EXPECT_EQ(flag->pAktiver_Datensatz, nullptr);
    EXPECT_FALSE(flag->filesaved);
    EXPECT_EQ(fenster()->Scroller->YRange, 0);
    EXPECT_EQ(fenster()->Scroller->XRange, 20);
    // keinDatensatz_angelegt
    EXPECT_TRUE(an(cm_datensatz_anlegen));
    EXPECT_TRUE(an(cm_options));
    // New and Open are off as well, since the window stays open with an empty catalogue; creating
    // a record is still possible.
    for (int id : {cm_save, cm_FileSaveAs, cm_drucken, cm_datensatz_aendern, cm_datensatz_loeschen,
                   cm_suchen, cm_sortieren, cm_MDIFileNew, cm_MDIFileOpen})
        EXPECT_FALSE(an(id)) << id;
    // Without a current record, change and delete do nothing.
    fenster()->datensatz_aendern();
    // Both calls go straight to the window because the menu commands are disabled by now. No
    // dialog or message is queued, so neither call may ask anything.
    fenster()->datensatz_loeschen();
}

// After a delete the list can be scrolled sideways; the column headers go with the rows.
TEST_F(RecordCommands, AfterDeletingTheColumnHeadersStayOverTheirColumns) {
    // Faust is first in the file although Emil sorts before it, and the question below names
    // Faust: the current record after opening is the first in file order.
    oeffnen(katalog("f.lit", "", {buch("Faust", "Goethe"), buch("Emil", "Kaestner")}), "");
    person
        .expectMessage("Wollen Sie den aktuellen Datensatz: 'Faust' wirklich löschen ?", "Löschen",
                       MB_YESNO)
        .answer(IDYES);
    befehl(cm_datensatz_loeschen);
    ASSERT_EQ(fenster()->Scroller->XRange, 20);
    fenster()->Scroller->ScrollTo(3, 0);
    // Scrolling is counted in units and label positions in pixels. If XUnit were 8, three units
    // would put the Titel label at -24.
    const int dx = 3 * fenster()->Scroller->XUnit;
    std::map<std::string, int> links;
    // Keyed by the trimmed text, because the captions may carry blanks. Comparing the whole map
    // also fails on a missing or an extra caption.
    for (auto* l : fenster()->widget()->findChildren<QLabel*>())
        links[l->text().trimmed().toStdString()] = l->x();
    EXPECT_EQ(links,
              (std::map<std::string, int>{{"Titel", 0 - dx},
                                          {"Name", fenster()->Bildschirmdrittel_1 + 1 - dx},
                                          {"Verlag", fenster()->Bildschirmdrittel_2 + 1 - dx}}));
}

// Deleting the last record while the hits are shown, then creating one: the (empty)
// hit list is still shown, so search and sort are not offered until "Alles anzeigen".
TEST_F(RecordCommands, ANewRecordAfterTheLastHitOffersNoSearch) {
    // The single record is overdue, so it is the whole list and the only hit at once; deleting it
    // empties both lists.
    oeffnen(katalog("b.lit", "", {buch("A", "x", "", "01.01.90")}), "", IDYES);
    ASSERT_TRUE(flag->suche_ein);
    person
        .expectMessage("Wollen Sie den aktuellen Datensatz: 'A' wirklich löschen ?", "Löschen",
                       MB_YESNO)
        .answer(IDYES);
    befehl(cm_datensatz_loeschen);
    anlegen("B", "y");
    // The display mode depends on this flag and not on whether there are hits, so it outlasts the
    // empty hit list.
    EXPECT_TRUE(flag->suche_ein);
    EXPECT_FALSE(an(cm_suchen));
    EXPECT_FALSE(an(cm_sortieren));
    EXPECT_TRUE(an(cm_alle_anzeigen));
    EXPECT_TRUE(an(cm_save));
    // Leaving the hit display brings search and sort back, since the list holds B by now.
    befehl(cm_alle_anzeigen);
    EXPECT_TRUE(an(cm_suchen));
    EXPECT_TRUE(an(cm_sortieren));
}

// Deleting a hit releases its node, whether the hits are shown or not.
struct Trefferfall {
    int antwort;  // to the overdue offer at opening
    // Whether the hits are on display. The hit list exists in both cases; the answer at opening
    // decides just this flag.
    bool gezeigt;
};
class DeletingAHit : public RecordCommands, public ::testing::WithParamInterface<Trefferfall> {};

TEST_P(DeletingAHit, AlsoRemovesTheHit) {
    oeffnen(
        katalog("b.lit", "",
                {buch("A", "x"), buch("B", "y", "", "01.01.90"), buch("C", "z", "", "02.01.90")}),
        "", GetParam().antwort);
    // The hits stand in reverse file order, C before B, even when the offer was declined.
    ASSERT_EQ(treffer(), (std::vector<std::string>{"C", "B"}));
    // B is the second hit, so this first delete takes a node from behind the head of the hit list.
    flag->pAktiver_Datensatz = satz("B");
    person
        .expectMessage("Wollen Sie den aktuellen Datensatz: 'B' wirklich löschen ?", "Löschen",
                       MB_YESNO)
        .answer(IDYES);
    befehl(cm_datensatz_loeschen);
    EXPECT_EQ(treffer(), std::vector<std::string>{"C"});
    EXPECT_EQ(titel(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(aktiv(), "A");  // the head of the whole list, not a hit
    EXPECT_EQ(flag->suche_ein, GetParam().gezeigt);
    EXPECT_EQ(flag->datensatzzahl, 2);
    // Counts the records left in the whole list, 2, even while the one remaining hit is shown.
    EXPECT_EQ(fenster()->Scroller->YRange, 2);

    // Deleting the first hit moves the head of the hit list.
    flag->pAktiver_Datensatz = satz("C");
    person
        .expectMessage("Wollen Sie den aktuellen Datensatz: 'C' wirklich löschen ?", "Löschen",
                       MB_YESNO)
        .answer(IDYES);
    befehl(cm_datensatz_loeschen);
    // C was the last hit, so the hit list is now empty, but the display flag keeps its value in
    // both cases.
    EXPECT_EQ(model::sanfang, nullptr);
    EXPECT_EQ(flag->suche_ein, GetParam().gezeigt);
    EXPECT_EQ(titel(), std::vector<std::string>{"A"});
}
INSTANTIATE_TEST_SUITE_P(Cases, DeletingAHit,
                         ::testing::Values(Trefferfall{IDYES, true}, Trefferfall{IDNO, false}),
                         [](const auto& info) {
                             return std::string(info.param.gezeigt ? "Shown" : "NotShown");
                         });

}  // namespace
}  // namespace uitest
