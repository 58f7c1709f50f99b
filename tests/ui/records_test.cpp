// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLabel>
#include <map>
#include <string>
#include <vector>

#include "tests/ui/program.h"

using namespace ids;
using namespace platform;
using fixture::Fields;
using model::plitrec;

namespace uitest {
namespace {

// Creates, changes and deletes books through the record dialog and checks what this does to the
// linked list, the hit list, the current record, the menu and the scroll ranges. RecordCommands
// adds a helper that enters one book; other tests script the dialog themselves, always before the
// command that opens it. Pointers taken before a change are compared afterwards, because a changed
// book has to remain the same object. Where books move, backwards() has to equal titles(), so that
// the links agree in both directions. Parameterised fixtures cover the largest count, the check of
// the input and the deletion of hits.
constexpr const char* kRecordDialog = "Datensatz eingeben";
constexpr const char* kDateMessage = "Das Datum vom Format : 00.00.00 sein";

class RecordCommands : public Program {
  protected:
    // Creates a record through the dialog, as the user does with F5.
    void addRecord(const std::string& titel, const std::string& name,
                   const std::string& datum = "") {
        person.expectDialog(kRecordDialog).type(id_Titel, titel).type(id_Name, name);
        // An empty datum leaves the field alone, which the dialog accepts as a book without a
        // date.
        if (!datum.empty()) person.type(id_Abgdatum, datum);
        person.press(id_Ok);
        command(cm_datensatz_anlegen);
    }
    // Gives "-" when there is no current record, so that a comparison fails with a readable text
    // instead of following a null pointer.
    std::string currentTitle() {
        return shown().flag.pAktiver_Datensatz
                   ? std::string(model::text(shown().flag.pAktiver_Datensatz->Titel))
                   : "-";
    }
};

TEST_F(RecordCommands, TheFirstBecomesCurrentAndSwitchesTheMenus) {
    command(cm_MDIFileNew);
    ASSERT_NE(window(), nullptr);
    EXPECT_FALSE(enabled(cm_datensatz_aendern));
    addRecord("Faust", "Goethe", "01.02.96");
    EXPECT_EQ(titles(), std::vector<std::string>{"Faust"});
    EXPECT_EQ(currentTitle(), "Faust");
    EXPECT_EQ(shown().flag.datensatzzahl, 1);
    EXPECT_FALSE(shown().flag.filesaved);
    // The vertical range follows the number of books: 1 here, 2 after the second one.
    EXPECT_EQ(window()->Scroller->YRange, 1);
    for (int id : {cm_save, cm_FileSaveAs, cm_drucken, cm_datensatz_aendern, cm_datensatz_loeschen,
                   cm_suchen, cm_sortieren})
        EXPECT_TRUE(enabled(id)) << id;
    const plitrec faust = shown().anfang;
    EXPECT_EQ(model::text(faust->Name), "Goethe");
    EXPECT_EQ(model::text(faust->Abgdatum), "01.02.96");
    EXPECT_EQ(faust->nummer, 0);

    // Every new book becomes the current one.
    addRecord("Anna Karenina", "Tolstoi");
    // "Anna Karenina" was created second but stands first: a new book is put in its place by title
    // and not appended.
    EXPECT_EQ(titles(), (std::vector<std::string>{"Anna Karenina", "Faust"}));
    EXPECT_EQ(currentTitle(), "Anna Karenina");
    EXPECT_EQ(shown().flag.datensatzzahl, 2);
    EXPECT_EQ(window()->Scroller->YRange, 2);
}

TEST_F(RecordCommands, EveryFieldGoesIntoTheRecord) {
    command(cm_MDIFileNew);
    person.expectDialog(kRecordDialog)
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
    command(cm_datensatz_anlegen);
    ASSERT_NE(shown().anfang, nullptr);
    const model::tlitrec& r = *shown().anfang;
    EXPECT_EQ(model::text(r.Vorname), "Franz");
    EXPECT_EQ(model::text(r.Verlag), "Fischer");
    EXPECT_EQ(model::text(r.ISBN), "3-596-29420-7");
    EXPECT_EQ(model::text(r.signatur), "K 12");
    // The descriptors of a record count from 1, like the ids of the fields: id_diskriptor1 fills
    // [1]. One left blank keeps its place, so "Gericht" stays in [5] and does not move up.
    EXPECT_EQ(model::text(r.diskriptor[1]), "Roman");
    EXPECT_EQ(model::text(r.diskriptor[2]), "");
    EXPECT_EQ(model::text(r.diskriptor[5]), "Gericht");

    // The change dialog shows every field of the record.
    person.expectDialog(kRecordDialog)
        .inspect([](TDialog& d) {
            // Longer than any text in the list below with its terminator, so GetDlgItemText()
            // returns each one uncut and the comparison sees the whole field.
            char b[64];
            const std::pair<int, const char*> fields[] = {
                {id_Titel, "Der Prozess"},  {id_Name, "Kafka"},         {id_Vorname, "Franz"},
                {id_Verlag, "Fischer"},     {id_isbn, "3-596-29420-7"}, {id_Abgdatum, "31.12.99"},
                {id_signatur, "K 12"},      {id_diskriptor1, "Roman"},  {id_diskriptor4, ""},
                {id_diskriptor5, "Gericht"}};
            for (const auto& [id, text] : fields) {
                d.GetDlgItemText(id, b, sizeof b);
                EXPECT_STREQ(b, text) << id;
            }
        })
        .press(id_Cancel);
    command(cm_datensatz_aendern);
}

TEST_F(RecordCommands, InputsAreLimited) {
    command(cm_MDIFileNew);
    // Longer than any of the fields takes, so the sizes checked below are the limits themselves.
    const std::string lang(60, 'x');
    person.expectDialog(kRecordDialog);
    for (int id : {id_Titel, id_Name, id_Vorname, id_Verlag, id_isbn, id_signatur, id_diskriptor1,
                   id_diskriptor2, id_diskriptor3, id_diskriptor4, id_diskriptor5})
        person.type(id, lang);
    // The date field takes 8 characters, so "01.01.2026" becomes "01.01.20". That still has the
    // form 00.00.00, which is why OK accepts it and the record is created.
    person.type(id_Abgdatum, "01.01.2026").press(id_Ok);
    command(cm_datensatz_anlegen);
    ASSERT_NE(shown().anfang, nullptr);
    const model::tlitrec& r = *shown().anfang;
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
struct LimitCase {
    const char* what;
    // Number of books already in the file. 65535 is the largest value of an unsigned 16-bit count,
    // so 65534 leaves room for exactly one more and 65535 for none.
    std::uint32_t existing;
    bool created;
};
class RecordLimit : public RecordCommands, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(RecordLimit, UpToTheLargestStorableNumber) {
    // All books in the file are alike, so that the title "neu" marks the added one and
    // recordTitled() can tell whether it was created.
    std::vector<Fields> records(GetParam().existing, book("t", "n"));
    openCatalogue(catalogue("voll.lit", "", records), "");
    ASSERT_NE(window(), nullptr);
    if (GetParam().created) {
        addRecord("neu", "n");
    } else {
        // At the limit the message takes the place of the dialog; the user is not asked for input
        // that could not be stored.
        person.expectMessage("Es können keine weiteren Datensätze angelegt werden", "Information",
                             MB_ICONHAND);
        command(cm_datensatz_anlegen);
    }
    EXPECT_EQ(shown().flag.datensatzzahl, GetParam().existing + (GetParam().created ? 1 : 0));
    EXPECT_EQ(recordTitled("neu") != nullptr, GetParam().created);
    // A refused creation changes nothing, so the catalogue still counts as saved; a created book
    // clears the flag.
    EXPECT_EQ(shown().flag.filesaved, !GetParam().created);
}
INSTANTIATE_TEST_SUITE_P(Cases, RecordLimit,
                         ::testing::Values(LimitCase{"UeberDreitausend", 3000, true},
                                           LimitCase{"DerLetzte", 65534, true},
                                           LimitCase{"Voll", 65535, false}),
                         [](const auto& info) {
                             return std::to_string(info.param.existing) +
                                    (info.param.created ? "RecordsTakeOneMore"
                                                        : "RecordsAreTheLimit");
                         });

TEST_F(RecordCommands, CancelChangesNothing) {
    openCatalogue(catalogue("b.lit", "", {book("A", "x"), book("C", "y")}), "");
    const plitrec before = shown().flag.pAktiver_Datensatz;
    person.expectDialog(kRecordDialog).type(id_Titel, "B").type(id_Name, "z").press(id_Cancel);
    command(cm_datensatz_anlegen);
    // If this change took effect, it would show in the order too: with "Z" as its title the book
    // "A" would move behind "C".
    person.expectDialog(kRecordDialog).clear(id_Titel).type(id_Titel, "Z").press(id_Cancel);
    command(cm_datensatz_aendern);
    EXPECT_EQ(titles(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(shown().flag.datensatzzahl, 2);
    EXPECT_EQ(shown().flag.pAktiver_Datensatz, before);
    EXPECT_TRUE(shown().flag.filesaved);
}

// What OK does with the input: accept it, or say what is missing or wrong and keep the
// dialog open.
enum Outcome { accepted, noTitle, noName, refused };
// One input for the record dialog with the result of pressing OK.
struct InputCase {
    const char* what;
    const char* titel;
    const char* name;
    const char* datum;
    Outcome outcome;
};
class RecordInput : public RecordCommands, public ::testing::WithParamInterface<InputCase> {};

// The input is checked in a fixed order, title, name, date, and the first failure ends the check,
// so at most one message is queued per case. "1.2.96" is refused as a date, but when the title or
// the name is missing too, the message is about that.
TEST_P(RecordInput, OkChecksTitleNameAndDate) {
    const InputCase& e = GetParam();
    command(cm_MDIFileNew);
    person.expectDialog(kRecordDialog)
        .type(id_Titel, e.titel)
        .type(id_Name, e.name)
        .type(id_Abgdatum, e.datum);
    person.press(id_Ok);
    // The message has to be queued directly after OK, since it appears before the dialog can be
    // used again.
    if (e.outcome == refused) person.expectMessage(kDateMessage, "Fehler", MB_OK);
    if (e.outcome == noTitle)
        person.expectMessage("Bitte geben Sie den Titel des Buches ein.", "Fehler", MB_OK);
    if (e.outcome == noName)
        person.expectMessage("Bitte geben Sie den Namen des Autors ein.", "Fehler", MB_OK);
    if (e.outcome != accepted) {
        // The dialog is still open, with the input as it was, and a missing field has
        // the keyboard.
        person
            .inspect([&e](TDialog& d) {
                char b[16];
                d.GetDlgItemText(id_Abgdatum, b, sizeof b);
                EXPECT_STREQ(b, e.datum);
                EXPECT_FALSE(d.ended());
                // For a refused date this value has no meaning; the condition below lets it be
                // used just for the two outcomes with a missing field.
                const int missing = e.outcome == noTitle ? id_Titel : id_Name;
                if (e.outcome == noTitle || e.outcome == noName) {
                    EXPECT_EQ(d.widget()->focusWidget(), d.control(missing));
                }
            })
            .press(id_Cancel);
    }
    command(cm_datensatz_anlegen);
    EXPECT_EQ(shown().flag.datensatzzahl, e.outcome == accepted ? 1 : 0);
    EXPECT_EQ(titles().size(), e.outcome == accepted ? 1u : 0u);
    // New starts out as saved, and the flag falls only when a book really comes in, so it has to
    // be the opposite of "accepted".
    EXPECT_EQ(shown().flag.filesaved, e.outcome != accepted);
    if (e.outcome == accepted) {
        EXPECT_EQ(model::text(shown().anfang->Abgdatum), e.datum);
    }
}

// The date is checked for its form alone: two digits, a dot, two digits, a dot, two digits.
// "99.99.99" therefore passes, while "1.2.96" lacks leading zeros, "12.03.9" a digit and
// "12-03-96" the dots. A single blank counts as a title.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordInput,
    ::testing::Values(InputCase{"ZeroDate", "A", "x", "00.00.00", accepted},
                      InputCase{"NewYearsEve", "A", "x", "31.12.99", accepted},
                      InputCase{"WithoutDate", "A", "x", "", accepted},
                      InputCase{"OnlyTheFormIsChecked", "A", "x", "99.99.99", accepted},
                      InputCase{"ABlankAsTitle", " ", "x", "", accepted},
                      InputCase{"ShortDate", "A", "x", "1.2.96", refused},
                      InputCase{"Hyphens", "A", "x", "12-03-96", refused},
                      InputCase{"TooShort", "A", "x", "12.03.9", refused},
                      InputCase{"Letters", "A", "x", "ab.cd.ef", refused},
                      InputCase{"WithoutTitleTheDateIsNotChecked", "", "x", "1.2.96", noTitle},
                      InputCase{"WithoutName", "A", "", "1.2.96", noName},
                      InputCase{"WithNeitherTheTitleIsAskedFor", "", "", "", noTitle}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(RecordCommands, AfterTheDateMessageTheInputCanBeCorrected) {
    command(cm_MDIFileNew);
    // Title and name are typed once, because a refused OK keeps the input. Only the date is
    // cleared, so that the new text does not meet the old one in the field.
    person.expectDialog(kRecordDialog)
        .type(id_Titel, "A")
        .type(id_Name, "x")
        .type(id_Abgdatum, "1.2.96")
        .press(id_Ok)
        .expectMessage(kDateMessage, "Fehler", MB_OK)
        .clear(id_Abgdatum)
        .type(id_Abgdatum, "01.02.96")
        .press(id_Ok);
    command(cm_datensatz_anlegen);
    EXPECT_EQ(titles(), std::vector<std::string>{"A"});
}

TEST_F(RecordCommands, CreatingWhileTheHitsAreShown) {
    // 01.01.90 is overdue, so Yes opens the catalogue with "A" as the only hit and with the hits
    // shown.
    openCatalogue(catalogue("b.lit", "", {book("A", "x", "", "01.01.90"), book("C", "y")}), "",
                  IDYES);
    ASSERT_TRUE(shown().flag.suche_ein);
    ASSERT_EQ(hits(), std::vector<std::string>{"A"});
    addRecord("B", "z");
    EXPECT_EQ(titles(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(shown().flag.suche_ein);
    EXPECT_EQ(hits(), std::vector<std::string>{"A"});
    // The range counts all three books although one hit is shown. The new book goes into the whole
    // list and becomes current without joining the hits.
    EXPECT_EQ(window()->Scroller->YRange, 3);
    EXPECT_EQ(currentTitle(), "B");
}

TEST_F(RecordCommands, AChangedPublisherAlonePutsTheRecordBeforeItsNamesakes) {
    openCatalogue(catalogue("f.lit", "",
                            {book("Faust", "Goethe", "Insel"), book("Faust", "Goethe", "Reclam")}),
                  "");
    // With two books the tail is the second "Faust". Its pointer shows afterwards whether this
    // very record was moved or another one put in its place.
    const plitrec second = shown().ende;
    shown().flag.pAktiver_Datensatz = second;
    // Title and author stay the same as in the other book. The changed record is still taken out
    // and linked in again, which brings it to the front.
    person.expectDialog(kRecordDialog).clear(id_Verlag).type(id_Verlag, "dtv").press(id_Ok);
    command(cm_datensatz_aendern);
    EXPECT_EQ(shown().anfang, second);
    EXPECT_EQ(model::text(second->Verlag), "dtv");
    // Both directions have to give the same sequence. A move that forgot a backward link could
    // leave titles() right and would show up here.
    EXPECT_EQ(backwards(), titles());
    EXPECT_EQ(shown().flag.pAktiver_Datensatz, second);
    EXPECT_FALSE(shown().flag.filesaved);
    EXPECT_EQ(shown().flag.datensatzzahl, 2);
}

TEST_F(RecordCommands, ANewTitleMovesTheRecordAndItStaysCurrent) {
    openCatalogue(catalogue("b.lit", "", {book("A", "x"), book("B", "y"), book("C", "z")}), "");
    // Opening makes the head the current record, so "A" is the one changed. As "D" it has to
    // become the tail, and ende has to follow it.
    const plitrec a = shown().anfang;
    ASSERT_EQ(shown().flag.pAktiver_Datensatz, a);
    person.expectDialog(kRecordDialog).clear(id_Titel).type(id_Titel, "D").press(id_Ok);
    command(cm_datensatz_aendern);
    EXPECT_EQ(titles(), (std::vector<std::string>{"B", "C", "D"}));
    EXPECT_EQ(backwards(), titles());
    EXPECT_EQ(shown().ende, a);
    EXPECT_EQ(shown().flag.pAktiver_Datensatz, a);
    EXPECT_EQ(shown().flag.datensatzzahl, 3);
}

// A file may fill a field to its last byte, one character past what can be typed;
// changing another field keeps every field whole.
TEST_F(RecordCommands, FullFieldsFromTheFileStayWholeWhenChanged) {
    // Each text is one character longer than the dialog lets the user type: 51 against 50, 31
    // against 30, and below 14 against 13 and 18 against 17.
    Fields f = book(std::string(51, 'T'), std::string(51, 'N'), std::string(51, 'V'));
    f.Vorname = std::string(31, 'v');
    f.ISBN = std::string(14, 'i');
    f.signatur = std::string(18, 's');
    for (auto& d : f.diskriptor) d = std::string(31, 'd');
    openCatalogue(catalogue("voll.lit", "", {f}), "");
    // Only the date is touched; the other fields pass through the dialog as they are. If they were
    // cut to the typing limits on the way, the title would come back with 50 letters instead of
    // 51.
    person.expectDialog(kRecordDialog)
        .clear(id_Abgdatum)
        .type(id_Abgdatum, "01.02.03")
        .press(id_Ok);
    command(cm_datensatz_aendern);
    const plitrec r = shown().anfang;
    EXPECT_EQ(model::text(r->Titel), f.Titel);
    EXPECT_EQ(model::text(r->Name), f.Name);
    EXPECT_EQ(model::text(r->Vorname), f.Vorname);
    EXPECT_EQ(model::text(r->Verlag), f.Verlag);
    EXPECT_EQ(model::text(r->ISBN), f.ISBN);
    EXPECT_EQ(model::text(r->signatur), f.signatur);
    // The descriptors count from 1 in the record but from 0 in Fields, hence i - 1.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(model::text(r->diskriptor[i]), f.diskriptor[i - 1]);
    EXPECT_EQ(model::text(r->Abgdatum), "01.02.03");
}

// A file may hold a record without a title; changing it must link it exactly once.
TEST_F(RecordCommands, ARecordWithoutTitleFromTheFileIsLinkedOnce) {
    openCatalogue(catalogue("b.lit", "", {book("", "x"), book("B", "y")}), "");
    const plitrec without = shown().anfang;
    ASSERT_EQ(shown().flag.pAktiver_Datensatz, without);
    // No clear() is needed, since the book has no title to remove. With "C" it moves from the head
    // to the tail behind "B"; a second link to it would show as an extra entry or a broken way
    // back.
    person.expectDialog(kRecordDialog).type(id_Titel, "C").press(id_Ok);
    command(cm_datensatz_aendern);
    EXPECT_EQ(titles(), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(backwards(), titles());
    EXPECT_EQ(shown().ende, without);
}

TEST_F(RecordCommands, DeletingAsksWithTheTitle) {
    openCatalogue(catalogue("f.lit", "", {book("Faust", "Goethe")}), "");
    person
        .expectMessage("Wollen Sie den aktuellen Datensatz: 'Faust' wirklich löschen ?", "Löschen",
                       MB_YESNO)
        .answer(IDNO);
    // No leaves both the list and the saved flag alone, so the second run starts from the same
    // state.
    command(cm_datensatz_loeschen);
    EXPECT_EQ(titles(), std::vector<std::string>{"Faust"});
    EXPECT_TRUE(shown().flag.filesaved);

    person
        .expectMessage("Wollen Sie den aktuellen Datensatz: 'Faust' wirklich löschen ?", "Löschen",
                       MB_YESNO)
        .answer(IDYES);
    command(cm_datensatz_loeschen);
    EXPECT_EQ(shown().anfang, nullptr);
    EXPECT_EQ(shown().ende, nullptr);
    EXPECT_EQ(shown().flag.datensatzzahl, 0);
    EXPECT_EQ(shown().flag.pAktiver_Datensatz, nullptr);
    EXPECT_FALSE(shown().flag.filesaved);
    // With no rows left there is nothing to scroll vertically, while the sideways range is 20
    // after a delete.
    EXPECT_EQ(window()->Scroller->YRange, 0);
    EXPECT_EQ(window()->Scroller->XRange, 20);
    // keinDatensatz_angelegt
    EXPECT_TRUE(enabled(cm_datensatz_anlegen));
    EXPECT_TRUE(enabled(cm_options));
    // The window stays open with an empty catalogue, so New and Open are grayed along with the
    // commands that need a book. What remains is creating one.
    for (int id : {cm_save, cm_FileSaveAs, cm_drucken, cm_datensatz_aendern, cm_datensatz_loeschen,
                   cm_suchen, cm_sortieren, cm_MDIFileNew, cm_MDIFileOpen})
        EXPECT_FALSE(enabled(id)) << id;
    // Without a current record, change and delete do nothing.
    window()->datensatz_aendern();
    window()->datensatz_loeschen();
}

// After a delete the list can be scrolled sideways; the column headers go with the rows.
TEST_F(RecordCommands, AfterDeletingTheColumnHeadersStayOverTheirColumns) {
    // The list keeps the order of the file, "Faust" before "Emil", so "Faust" is current after
    // opening and the question names it.
    openCatalogue(catalogue("f.lit", "", {book("Faust", "Goethe"), book("Emil", "Kaestner")}), "");
    person
        .expectMessage("Wollen Sie den aktuellen Datensatz: 'Faust' wirklich löschen ?", "Löschen",
                       MB_YESNO)
        .answer(IDYES);
    command(cm_datensatz_loeschen);
    ASSERT_EQ(window()->Scroller->XRange, 20);
    window()->Scroller->ScrollTo(3, 0);
    // ScrollTo() counts in units and the labels stand in pixels, so 3 units to the right move the
    // headers 3 * XUnit pixels to the left.
    const int dx = 3 * window()->Scroller->XUnit;
    std::map<std::string, int> links;
    // Collects every label of the window by its text, so the comparison also fails if one is
    // missing or an extra one appears. Trimming keeps padding around the header texts out of the
    // keys.
    for (auto* l : window()->widget()->findChildren<QLabel*>())
        links[l->text().trimmed().toStdString()] = l->x();
    EXPECT_EQ(links,
              (std::map<std::string, int>{{"Titel", 0 - dx},
                                          {"Name", window()->Bildschirmdrittel_1 + 1 - dx},
                                          {"Verlag", window()->Bildschirmdrittel_2 + 1 - dx}}));
}

// Deleting the last record while the hits are shown, then creating one: the (empty)
// hit list is still shown, so search and sort are not offered until "Alles anzeigen".
TEST_F(RecordCommands, ANewRecordAfterTheLastHitOffersNoSearch) {
    openCatalogue(catalogue("b.lit", "", {book("A", "x", "", "01.01.90")}), "", IDYES);
    ASSERT_TRUE(shown().flag.suche_ein);
    person
        .expectMessage("Wollen Sie den aktuellen Datensatz: 'A' wirklich löschen ?", "Löschen",
                       MB_YESNO)
        .answer(IDYES);
    command(cm_datensatz_loeschen);
    addRecord("B", "y");
    // Deleting the last hit emptied the hit list without switching the view back, and creating "B"
    // does not switch it either. Save returns because there is a book again; search and sort wait
    // for "show all".
    EXPECT_TRUE(shown().flag.suche_ein);
    EXPECT_FALSE(enabled(cm_suchen));
    EXPECT_FALSE(enabled(cm_sortieren));
    EXPECT_TRUE(enabled(cm_alle_anzeigen));
    EXPECT_TRUE(enabled(cm_save));
    command(cm_alle_anzeigen);
    EXPECT_TRUE(enabled(cm_suchen));
    EXPECT_TRUE(enabled(cm_sortieren));
}

// Deleting a hit releases its node, whether the hits are shown or not.
struct HitCase {
    int antwort;  // to the overdue offer at opening
    // The expected value of suche_ein, true after Yes and false after No; deleting must not change
    // it.
    bool shown;
};
class DeletingAHit : public RecordCommands, public ::testing::WithParamInterface<HitCase> {};

TEST_P(DeletingAHit, AlsoRemovesTheHit) {
    openCatalogue(
        catalogue("b.lit", "",
                  {book("A", "x"), book("B", "y", "", "01.01.90"), book("C", "z", "", "02.01.90")}),
        "", GetParam().antwort);
    // The hits are built whatever the answer, which decides only whether they are shown. Each hit
    // points to its record through pElement, so one left behind would point to a deleted book.
    ASSERT_EQ(hits(), (std::vector<std::string>{"B", "C"}));
    // Opening makes "A" current, which is not a hit, so "B" is chosen by hand.
    shown().flag.pAktiver_Datensatz = recordTitled("B");
    person
        .expectMessage("Wollen Sie den aktuellen Datensatz: 'B' wirklich löschen ?", "Löschen",
                       MB_YESNO)
        .answer(IDYES);
    command(cm_datensatz_loeschen);
    EXPECT_EQ(hits(), std::vector<std::string>{"C"});
    EXPECT_EQ(titles(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(currentTitle(), "A");  // the head of the whole list, not a hit
    EXPECT_EQ(shown().flag.suche_ein, GetParam().shown);
    EXPECT_EQ(shown().flag.datensatzzahl, 2);
    // The range counts the books that are left, "A" and "C", and not the single hit, also when the
    // hits are shown.
    EXPECT_EQ(window()->Scroller->YRange, 2);

    // Deleting the first hit moves the head of the hit list.
    shown().flag.pAktiver_Datensatz = recordTitled("C");
    person
        .expectMessage("Wollen Sie den aktuellen Datensatz: 'C' wirklich löschen ?", "Löschen",
                       MB_YESNO)
        .answer(IDYES);
    command(cm_datensatz_loeschen);
    // "C" was the last hit, so the list ends up null. suche_ein still keeps its value: an empty
    // hit list can be what is shown.
    EXPECT_EQ(shown().sanfang, nullptr);
    EXPECT_EQ(shown().flag.suche_ein, GetParam().shown);
    EXPECT_EQ(titles(), std::vector<std::string>{"A"});
}
INSTANTIATE_TEST_SUITE_P(Cases, DeletingAHit,
                         ::testing::Values(HitCase{IDYES, true}, HitCase{IDNO, false}),
                         [](const auto& info) {
                             return std::string(info.param.shown ? "Shown" : "NotShown");
                         });

}  // namespace
}  // namespace uitest
