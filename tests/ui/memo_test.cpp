// SPDX-License-Identifier: GPL-3.0-or-later
// The "Memo" button of the record entry dialog, as the user presses it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/memo/fixture.h"
#include "tests/ui/program.h"

using namespace ids;
using namespace platform;

namespace uitest {
namespace {

constexpr const char* kRecordDialog = "Datensatz eingeben";
constexpr const char* kMemoDialog = "Memo - Eingabe";

std::string fieldText(TDialog& d, int id) {
    char buf[512];
    d.GetDlgItemText(id, buf, sizeof buf);
    return buf;
}

TEST_F(Program, TheMemoOfANewRecordIsWrittenWhileItsDialogStaysOpen) {
    const std::string memos = dir.file("memos");
    command(cm_MDIFileNew);
    ASSERT_NE(window(), nullptr);
    person.expectDialog(kRecordDialog)
        .type(id_Titel, "Faust")
        .press(id_memo)
        .expectDialog("MEMODIR")
        .type(id_memodir, memos)
        .press(id_Ok)
        .expectDialog(kMemoDialog)
        .type(id_memoeingabe, "Notiz")
        .press(id_Ok)
        .inspect([](TDialog& d) { EXPECT_EQ(fieldText(d, id_Titel), "Faust"); })
        .type(id_Name, "Goethe")
        .press(id_Ok);
    command(cm_datensatz_anlegen);

    ASSERT_NE(shown().anfang, nullptr);
    EXPECT_EQ(model::text(shown().anfang->Titel), "Faust");
    EXPECT_EQ(shown().anfang->nummer, 1);
    EXPECT_EQ(shown().flag.MaxMemoZahl, 1);
    EXPECT_EQ(model::text(shown().memodir), memos);
    EXPECT_EQ(fixture::readFile(memos + "/1.lit"), memotest::memoLine("Notiz"));

    // Changing the record shows its memo; Abbruch in both leaves everything.
    shown().flag.filesaved = true;
    person.expectDialog(kRecordDialog)
        .press(id_memo)
        .expectDialog(kMemoDialog)
        .inspect([](TDialog& d) { EXPECT_EQ(fieldText(d, id_memoeingabe), "Notiz"); })
        .type(id_memoeingabe, "x")
        .press(id_Cancel)
        .press(id_Cancel);
    command(cm_datensatz_aendern);
    EXPECT_TRUE(shown().flag.filesaved);
    EXPECT_EQ(shown().anfang->nummer, 1);
    EXPECT_EQ(fixture::readFile(memos + "/1.lit"), memotest::memoLine("Notiz"));
}

// A catalogue from a DOS disk names its memo folder C:\KATALOG\MEMOS; the folder
// lies beside it with its memo files in capitals.
TEST_F(Program, TheMemoOfACatalogueFromADosDiskIsFoundBesideIt) {
    fixture::Fields bookWithMemo = book("Faust", "Goethe");
    bookWithMemo.nummer = 1;
    const std::string pfad = catalogue("k.lit", "", {bookWithMemo},
                                       {.MaxMemoZahl = "1", .memodir = "C:\\KATALOG\\MEMOS"});
    std::filesystem::create_directory(dir.path() / "MEMOS");
    fixture::writeFile(dir.file("MEMOS/1.LIT"), memotest::memoLines({"Alt", "Text"}));
    openCatalogue(pfad, "");
    ASSERT_NE(window(), nullptr);

    person.expectDialog(kRecordDialog)
        .press(id_memo)
        .expectDialog(kMemoDialog)
        .inspect([](TDialog& d) { EXPECT_EQ(fieldText(d, id_memoeingabe), "Alt\r\nText"); })
        .press(id_Cancel)
        .press(id_Cancel);
    command(cm_datensatz_aendern);
    EXPECT_EQ(model::text(shown().memodir), "C:\\KATALOG\\MEMOS");
}

// A catalogue whose memo folder lies beside it ("memos"), with the memo of its one book.
class SaveAsWithMemos : public Program {
  protected:
    void SetUp() override {
        Program::SetUp();
        fixture::Fields bookWithMemo = book("Faust", "Goethe");
        bookWithMemo.nummer = 1;
        pfad = catalogue("k.lit", "", {bookWithMemo}, {.MaxMemoZahl = "1", .memodir = "memos"});
        std::filesystem::create_directory(dir.path() / "memos");
        fixture::writeFile(dir.file("memos/1.lit"), memotest::memoLines({"Alt", "Text"}));
        std::filesystem::create_directory(dir.path() / "neu");
        openCatalogue(pfad, "");
        ASSERT_NE(window(), nullptr);
    }
    void saveAs(const std::string& name) {
        person.expectFileDialog(FileDialogKind::Save)
            .choose(name)
            .expectDialog("Zugangsprüfung")
            .press(id_Ok);
    }
    std::string pfad;
};

// The new file finds its memos beside it, now and when it is opened again, and the old
// catalogue keeps its own.
TEST_F(SaveAsWithMemos, IntoAnotherFolderTakesTheMemosAlong) {
    const std::string neu = dir.file("neu/k.lit");
    saveAs(neu);
    command(cm_FileSaveAs);
    EXPECT_EQ(window()->catalogue.file, neu);
    EXPECT_EQ(fixture::readFile(dir.file("neu/memos/1.lit")), memotest::memoLines({"Alt", "Text"}));

    person.expectDialog(kRecordDialog)
        .press(id_memo)
        .expectDialog(kMemoDialog)
        .inspect([](TDialog& d) { EXPECT_EQ(fieldText(d, id_memoeingabe), "Alt\r\nText"); })
        .clear(id_memoeingabe)
        .type(id_memoeingabe, "Neu")
        .press(id_Ok)
        .press(id_Cancel);
    command(cm_datensatz_aendern);
    EXPECT_EQ(fixture::readFile(dir.file("neu/memos/1.lit")), memotest::memoLine("Neu"));
    EXPECT_EQ(fixture::readFile(dir.file("memos/1.lit")), memotest::memoLines({"Alt", "Text"}));
    EXPECT_EQ(model::text(shown().memodir), "memos");
}

// Another catalogue's memo of the same number beside the new file: nothing is saved or
// copied. A save that fails after the copy takes the copies away again.
TEST_F(SaveAsWithMemos, ThatCannotEndWithTheMemosLeavesNothingBehind) {
    std::filesystem::create_directory(dir.path() / "neu/memos");
    fixture::writeFile(dir.file("neu/memos/1.lit"), memotest::memoLine("fremd"));
    saveAs(dir.file("neu/k.lit"));
    person.expectMessage("Im Memoverzeichnis \"" + dir.file("neu/memos") +
                             "\" beim neuen Katalog liegen schon andere Memos mit denselben "
                             "Nummern. Der Katalog wurde nicht gespeichert: Bitte wählen Sie einen "
                             "anderen Ordner oder unter \"Optionen\" ein eigenes Memoverzeichnis.",
                         "Speichern unter", MB_OK);
    command(cm_FileSaveAs);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "neu/k.lit"));
    EXPECT_EQ(fixture::readFile(dir.file("neu/memos/1.lit")), memotest::memoLine("fremd"));
    EXPECT_EQ(window()->catalogue.file, pfad);

    std::filesystem::create_directory(dir.path() / "da");
    const std::string existing = dir.file("da/k.lit");
    fixture::writeFile(existing, "");
    saveAs(existing);
    person.expectMessage("File vorhanden !", "FEHLER", MB_OK);
    command(cm_FileSaveAs);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "da/memos"));
    EXPECT_EQ(window()->catalogue.file, pfad);
}

}  // namespace
}  // namespace uitest
