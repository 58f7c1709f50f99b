/*
 * Drives the sort command as a user would, on small catalogues written with a chosen key and
 * direction and then opened. A test first scripts the dialog on the person, then sends the
 * command, because the dialog is answered while the command runs. Results are read from the
 * model's shared list and flag: anfang and ende are the two ends of the chain, sanfang the hits.
 * The order of the chain and the direction of display are separate things, and the tests check
 * them separately.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/program.h"

using namespace ids;
using namespace platform;
using fixture::Fields;
using model::flag;

namespace uitest {
namespace {

constexpr const char* kSortieren = "Sortieren nach...";

class SortCommand : public Program {
  protected:
    // Opens a catalogue with the stored sort key and direction.
    void oeffneMit(const std::string& kriterium, const std::string& abwaerts,
                   const std::vector<Fields>& saetze, int overdue = 0) {
        // Key and direction are written into the catalogue file, so the tests also cover reading
        // them back on opening.
        fixture::PasswordFields p;
        p.sortkriterium = kriterium;
        p.sortabwaerts = abwaerts;
        oeffnen(katalog("s.lit", "", saetze, p), "", overdue);
        // The ASSERT macros need a function that returns void; a failure here leaves only this
        // helper, not the test that called it.
        ASSERT_NE(fenster(), nullptr);
    }
    // Follows next from anfang, so it gives the order of the chain, whichever end the window shows
    // first.
    static std::vector<std::string> namen() {
        std::vector<std::string> t;
        for (model::plitrec p = model::anfang; p != nullptr; p = p->next)
            t.emplace_back(model::text(p->Name));
        return t;
    }
};

// What the dialog shows for the stored settings.
struct Anzeige {
    const char* kriterium;
    const char* abwaerts;
    bool autor;
    bool absteigend;
};
class SortDialog : public SortCommand, public ::testing::WithParamInterface<Anzeige> {};

TEST_P(SortDialog, ShowsTheSettings) {
    const Anzeige& a = GetParam();
    // Stored as B, A on purpose: a sort by either key would give A, B and so betray that Cancel
    // had sorted.
    oeffneMit(a.kriterium, a.abwaerts, {buch("B", "b"), buch("A", "a")});
    person.expectDialog(kSortieren)
        .inspect([&a](TDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(id_sortautor), a.autor ? 1u : 0u);
            EXPECT_EQ(d.IsDlgButtonChecked(id_sortTitel), a.autor ? 0u : 1u);
            EXPECT_EQ(d.IsDlgButtonChecked(id_sortabwaerts), a.absteigend ? 1u : 0u);
            EXPECT_EQ(d.IsDlgButtonChecked(id_sortaufwaerts), a.absteigend ? 0u : 1u);
        })
        .press(id_Cancel);
    befehl(cm_sortieren);
    // Cancel keeps settings and order.
    EXPECT_EQ(flag->sortkriterium, std::stoi(a.kriterium));
    EXPECT_EQ(titel(), (std::vector<std::string>{"B", "A"}));
}
// Key 7 is neither of the two keys the dialog offers. It is shown as author here, while a new
// record is placed by title under the same key.
INSTANTIATE_TEST_SUITE_P(Cases, SortDialog,
                         ::testing::Values(Anzeige{"1", "1", false, true},
                                           Anzeige{"2", "0", true, false},
                                           Anzeige{"7", "1", true, true}),
                         [](const auto& info) {
                             return std::string("Key") + info.param.kriterium +
                                    (info.param.absteigend ? "Descending" : "Ascending");
                         });

TEST_F(SortCommand, OkSortsByTheChoiceAndKeepsTheCurrentRecord) {
    // Meier and meier are equal to a sort that ignores case, so their order shows what happens to
    // ties.
    oeffneMit("1", "1", {buch("b", "Meier"), buch("a", "meier"), buch("c", "Adler")});
    const model::plitrec aktiv = flag->pAktiver_Datensatz;
    person.expectDialog(kSortieren).check(id_sortautor).press(id_Ok);
    befehl(cm_sortieren);
    EXPECT_EQ(flag->sortkriterium, 2);
    EXPECT_TRUE(flag->sortabwaerts);
    // The tie comes out reversed: Meier, meier in the file becomes meier, Meier. The next sort
    // reverses it once more.
    EXPECT_EQ(namen(), (std::vector<std::string>{"Adler", "meier", "Meier"}));
    // Comparing addresses shows that sorting relinks the records and does not copy them, so
    // pointers held elsewhere stay good.
    EXPECT_EQ(flag->pAktiver_Datensatz, aktiv);
    EXPECT_TRUE(flag->filesaved);

    // Sorting again with unchanged settings restores the order of the ties.
    person.expectDialog(kSortieren).press(id_Ok);
    befehl(cm_sortieren);
    EXPECT_EQ(namen(), (std::vector<std::string>{"Adler", "Meier", "meier"}));

    person.expectDialog(kSortieren).check(id_sortTitel).press(id_Ok);
    befehl(cm_sortieren);
    EXPECT_EQ(flag->sortkriterium, 1);
    EXPECT_EQ(titel(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(SortCommand, AscendingSortsTheSameAndShowsFromTheEnd) {
    oeffneMit("1", "1", {buch("B", "x"), buch("C", "x"), buch("A", "x")});
    person.expectDialog(kSortieren).check(id_sortaufwaerts).press(id_Ok);
    befehl(cm_sortieren);
    EXPECT_FALSE(flag->sortabwaerts);
    // The chain is A, B, C for this direction too; only the end from which the window starts has
    // changed.
    EXPECT_EQ(titel(), (std::vector<std::string>{"A", "B", "C"}));
    // The first row shows the largest key.
    fenster()->wmlbuttondown(Message{0, 5, 25});
    EXPECT_EQ(flag->pAktiver_Datensatz, model::ende);
    EXPECT_EQ(model::text(model::ende->Titel), "C");
}

TEST_F(SortCommand, AnUnknownKeySortsByTheTitle) {
    // The authors run against the titles: m lies between z and a, so placing by author could not
    // put B between A and C.
    oeffneMit("7", "1", {buch("A", "z"), buch("C", "a")});
    // A new record goes to its place by title.
    person.expectDialog("Datensatz eingeben").type(id_Titel, "B").type(id_Name, "m").press(id_Ok);
    befehl(cm_datensatz_anlegen);
    EXPECT_EQ(titel(), (std::vector<std::string>{"A", "B", "C"}));
    // The unknown key is kept as stored and not replaced by the title key.
    EXPECT_EQ(flag->sortkriterium, 7);
}

TEST_F(SortCommand, ANewRecordIsPlacedCaseSensitivelyAResortedListIsNot) {
    oeffneMit("1", "1", {buch("Banana", "x"), buch("cherry", "x")});
    person.expectDialog("Datensatz eingeben")
        .type(id_Titel, "apple")
        .type(id_Name, "x")
        .press(id_Ok);
    befehl(cm_datensatz_anlegen);
    // Placing compares character codes: B (66) comes before a (97), and a before c (99). The sort
    // below ignores case and moves apple to the front.
    EXPECT_EQ(titel(), (std::vector<std::string>{"Banana", "apple", "cherry"}));
    person.expectDialog(kSortieren).press(id_Ok);
    befehl(cm_sortieren);
    EXPECT_EQ(titel(), (std::vector<std::string>{"apple", "Banana", "cherry"}));
}

TEST_F(SortCommand, SortingLeavesTheHitsAlone) {
    // The old date makes B a hit on opening. With IDNO the whole list stays on show, but the hit
    // list remains in memory.
    oeffneMit("1", "1", {buch("B", "x", "", "01.01.90"), buch("A", "x")}, IDNO);
    const model::psuchrec treffer = model::sanfang;
    ASSERT_NE(treffer, nullptr);
    person.expectDialog(kSortieren).press(id_Ok);
    befehl(cm_sortieren);
    EXPECT_EQ(titel(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(model::sanfang, treffer);
    // A hit points at its record, not at a position, so it still means B after B has moved to
    // second place.
    EXPECT_EQ(model::text(treffer->pElement->Titel), "B");
    EXPECT_EQ(treffer->next, nullptr);
}

}  // namespace
}  // namespace uitest
