// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogues opened last, under "Datei" as &1 to &4.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/names.h"
#include "tests/ui/program.h"

namespace uitest {
namespace {

using namespace ids;
using namespace platform;

constexpr int recentItems[] = {cm_zuletzt_1, cm_zuletzt_2, cm_zuletzt_3, cm_zuletzt_4};

class Recent : public Program {
  protected:
    // The texts of the shown items, top to bottom.
    std::vector<std::string> shown() {
        std::vector<std::string> t;
        for (int id : recentItems)
            if (frame().menu()->isVisible(id)) t.push_back(frame().menu()->text(id));
        return t;
    }
    void openAndClose(const std::string& path) {
        openCatalogue(path, "");
        ASSERT_NE(window(), nullptr);
        window()->CloseWindow();
    }
    std::string empty(const std::string& name) { return catalogue(name, "", {}); }
};

TEST_F(Recent, ListsTheLastFourNewestFirstAndKeepsThemForTheNextRun) {
    EXPECT_TRUE(shown().empty());
    const std::string a = empty("a.lit"), b = empty("b.lit"), c = empty("Bücher & Co.lit"),
                      d = empty("d.lit"), e = empty("e.lit");
    for (const std::string& p : {a, b, c, d, e}) openAndClose(p);
    openAndClose(c);  // opened again: back to the top, not listed twice

    // A '&' in a name shows as it stands, not as the key of the item.
    const std::string amp = dir.file("Bücher && Co.lit");
    const std::vector<std::string> want{"&1 " + amp, "&2 " + e, "&3 " + d, "&4 " + b};
    EXPECT_EQ(shown(), want);

    app->Done();
    app = std::make_unique<ui::tlitapp>();
    app->InitInstance();
    EXPECT_EQ(shown(), want);
}

TEST_F(Recent, AnItemOpensItsCatalogueAsOpenDoesAndIsGrayedWhileOneIsOpen) {
    const std::string path = catalogue("alt.lit", "geheim", {book("Faust", "Goethe")});
    openCatalogue(path, "geheim");
    EXPECT_FALSE(enabled(cm_zuletzt_1));
    window()->CloseWindow();
    EXPECT_TRUE(enabled(cm_zuletzt_1));

    person.expectDialog("Zugangsprüfung").type(id_Passwort, "geheim").press(id_Ok);
    command(cm_zuletzt_1);
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->caption(), path);
    EXPECT_EQ(titles(), std::vector<std::string>{"Faust"});
}

TEST_F(Recent, ACatalogueThatIsGoneLeavesTheListWithAMessage) {
    const std::string a = empty("a.lit"), b = empty("b.lit");
    openAndClose(a);
    openAndClose(b);
    std::filesystem::remove(a);
    person.expectMessage("Die Datei " + a +
                             " gibt es nicht mehr. Sie wird aus der Liste der zuletzt "
                             "geöffneten Kataloge entfernt.",
                         "Information", MB_OK);
    command(cm_zuletzt_2);
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(shown(), std::vector<std::string>{"&1 " + b});
}

TEST_F(Recent, SaveAsPutsTheNewNameOnTop) {
    const std::string a = catalogue("a.lit", "", {book("Faust", "Goethe")});
    const std::string copy = dir.file("kopie.lit");
    openCatalogue(a, "");
    person.expectFileDialog(FileDialogKind::Save)
        .choose(copy)
        .expectDialog("Zugangsprüfung")
        .press(id_Ok);
    command(cm_FileSaveAs);
    EXPECT_EQ(shown(), (std::vector<std::string>{"&1 " + copy, "&2 " + a}));
}

// The file dialogs start in the folder of the catalogue opened or saved last.
struct StartCase {
    const char* what;
    const char* opened;  // "" : nothing yet; else a catalogue in a folder of the test's
    bool folderGone;
    bool inFolder;  // the dialogs start in that folder
};
class FileDialogStart : public Recent, public ::testing::WithParamInterface<StartCase> {};

TEST_P(FileDialogStart, IsTheFolderOfTheLastCatalogue) {
    const StartCase& c = GetParam();
    std::string folder;
    if (*c.opened) {
        folder = dir.file("Kataloge/");
        std::filesystem::create_directories(folder);
        openAndClose(catalogue(std::string("Kataloge/") + c.opened, "", {}));
        if (c.folderGone) std::filesystem::remove_all(folder);
    }
    const std::string start = c.inFolder ? folder : "";
    person.expectFileDialog(FileDialogKind::Open).startingAt(start + "*.lit").cancel();
    command(cm_MDIFileOpen);
    // A new catalogue is saved there too; one with a file starts at its file.
    command(cm_MDIFileNew);
    person.expectFileDialog(FileDialogKind::Save).startingAt(start + "Noname.lit").cancel();
    window()->speichern_unter();  // the menu offers it once the first book is in
}

INSTANTIATE_TEST_SUITE_P(Cases, FileDialogStart,
                         ::testing::Values(StartCase{"NothingOpenedYet", "", false, false},
                                           StartCase{"AfterOpening", "a.lit", false, true},
                                           StartCase{"FolderGone", "a.lit", true, false}),
                         testnames::by(&StartCase::what));

TEST_F(Recent, SaveAsOfACatalogueWithAFileStartsAtItsFile) {
    const std::string other = catalogue("anderswo.lit", "", {});
    openAndClose(other);
    const std::string path = catalogue("b.lit", "", {book("Faust", "Goethe")});
    person.expectFileDialog(FileDialogKind::Open).startingAt(dir.file("*.lit")).choose(path);
    person.expectDialog("Zugangsprüfung").press(ids::id_Ok);
    command(cm_MDIFileOpen);
    ASSERT_NE(window(), nullptr);
    person.expectFileDialog(FileDialogKind::Save).startingAt(path).cancel();
    command(cm_FileSaveAs);
}

}  // namespace
}  // namespace uitest
