// SPDX-License-Identifier: GPL-3.0-or-later
// A catalogue file dropped on the frame opens as Open does: lock question, password,
// overdue question, window.

#include <filesystem>
#include <string>
#include <vector>

#include "storage/sharing.h"
#include "tests/names.h"
#include "tests/ui/program.h"

namespace uitest {
namespace {

using namespace ids;
using namespace platform;

struct DropCase {
    const char* what;
    std::vector<std::string> names;  // files dropped, from the test's folder
    bool alreadyOpen = false;        // another catalogue is open when they are dropped
    bool heldByOther = false;        // another Quillora holds the catalogue ALT.LIT
    bool opens = false;              // the frame takes the drop and ALT.LIT opens
};

class Drop : public Program, public ::testing::WithParamInterface<DropCase> {};

TEST_P(Drop, OpensACatalogueFileWhileNoneIsOpen) {
    const DropCase& c = GetParam();
    const std::string path =
        catalogue("ALT.LIT", "geheim", {book("Der Prozess", "Kafka", "", "31.12.99")});
    const std::string other = catalogue("anderer.lit", "", {});
    fixture::writeFile(dir.file("liste.csv"), "Titel\n");
    storage::CatalogueLock others;
    if (c.heldByOther) {
        ASSERT_EQ(others.tryLock(path, nullptr, {"anna", "pc-ausleihe", 4242, "22.12.2026 09:15"}),
                  storage::CatalogueLock::Result::taken);
    }
    if (c.alreadyOpen) openCatalogue(other, "");

    std::vector<std::string> paths;
    for (const std::string& n : c.names) paths.push_back(dir.file(n));
    if (c.heldByOther)
        person
            .expectMessage(
                "Die Datei wird bereits von anna auf dem Rechner pc-ausleihe "
                "bearbeitet (seit 22.12.2026 09:15). Trotzdem öffnen ?",
                "Achtung", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
            .answer(IDYES);
    if (c.opens)
        person.expectDialog("Zugangsprüfung")
            .type(id_Passwort, "geheim")
            .press(id_Ok)
            .expectMessage(
                "Es wurden Datensätze mit überschrittenem Abgebedatum gefunden - anzeigen?",
                "Achtung", MB_YESNO)
            .answer(IDYES);
    EXPECT_EQ(platform::testing::dropFiles(frame(), paths), c.opens);

    if (!c.opens && !c.alreadyOpen) {
        EXPECT_EQ(window(), nullptr);
        EXPECT_FALSE(shown().flag.Fileopen);
        return;
    }
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->caption(), c.opens ? path : other);
    if (!c.opens) return;
    // Opened as Open opens it: its books, the overdue hits shown, the lock when it
    // could be had, and a place in the list of catalogues opened last.
    EXPECT_EQ(titles(), std::vector<std::string>{"Der Prozess"});
    EXPECT_TRUE(shown().flag.suche_ein);
    EXPECT_TRUE(enabled(cm_alle_anzeigen));
    EXPECT_EQ(window()->catalogueLock != nullptr, !c.heldByOther);
    EXPECT_EQ(frame().menu()->text(cm_zuletzt_1), "&1 " + path);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Drop,
    ::testing::Values(
        DropCase{.what = "a catalogue", .names = {"ALT.LIT"}, .opens = true},
        DropCase{.what = "the first catalogue among other files",
                 .names = {"liste.csv", "ALT.LIT", "anderer.lit"},
                 .opens = true},
        DropCase{.what = "one another Quillora holds asks first",
                 .names = {"ALT.LIT"},
                 .heldByOther = true,
                 .opens = true},
        DropCase{.what = "no catalogue is refused", .names = {"liste.csv"}},
        DropCase{.what = "nothing while one is open", .names = {"ALT.LIT"}, .alreadyOpen = true}),
    testnames::by(&DropCase::what));

}  // namespace
}  // namespace uitest
