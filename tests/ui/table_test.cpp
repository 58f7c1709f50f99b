// SPDX-License-Identifier: GPL-3.0-or-later
// "Datei → Importieren…" and "Datei → Exportieren…", driven by the scripted person.

#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/cp1252.h"
#include "storage/catalogue_file.h"
#include "storage/messages.h"
#include "storage/testing/faults.h"
#include "tests/memo/fixture.h"
#include "tests/names.h"
#include "tests/ui/program.h"
#include "tool/importer.h"
#include "tool/spreadsheet.h"

namespace uitest {
namespace {

using namespace ids;
using namespace platform;
using platform::testing::ScriptedUser;

// Joins the lines of the report, each closed by a line break, and turns them into UTF-8 so that
// they can be compared with the literals in this source.
std::string reportOf(TDialog& d) {
    std::string all;
    for (const std::string& line : d.GetDlgItemLines(id_importbericht)) all += line + "\n";
    return model::cp1252ToUtf8(all);
}

// The files in the folder, by name.
std::vector<std::string> filesIn(const fixture::TempDir& dir) {
    std::vector<std::string> names;
    // Looks at the top level only, but lists folders as well as files, so a memo folder left
    // behind would show up in the comparison.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    // The directory iterator promises no order; without sorting, comparing two lists could fail by
    // chance.
    std::sort(names.begin(), names.end());
    return names;
}

// ---- export ---------------------------------------------------------------------------

struct ExportCase {
    std::string what;
    // The button checked in the dialog. It may disagree with the ending below, which is how the
    // cases find out which of the two wins.
    int kindButton;
    bool withMemos;
    std::string ending;
};

class Export : public Program, public ::testing::WithParamInterface<ExportCase> {
  protected:
    // A catalogue whose title a spreadsheet would take for a formula, whose ISBN and
    // shelf mark lose their zeros as numbers, and whose book has a memo.
    std::string opened() {
        // The title holds both semicolons and quotes, so it also puts the quoting of CSV cells to
        // the test.
        fixture::Fields f = book("=HYPERLINK(\"http://x\";\"klick\")", "Goethe", "Insel");
        f.ISBN = "0306406152";
        f.signatur = "001";
        // The number ties the book to memos/1.lit. The second book has no number set and exports
        // as 0, without a memo.
        f.nummer = 1;
        std::filesystem::create_directory(dir.path() / "memos");
        fixture::writeFile(dir.file("memos/1.lit"), memotest::memoLines({"Erste", "Zweite"}));
        // The memo folder is given relative to the catalogue, and the highest memo number matches
        // the one file written above.
        const std::string path = catalogue("k.lit", "", {f, book("Zauberberg", "Mann")},
                                           {.MaxMemoZahl = "1", .memodir = "memos"});
        openCatalogue(path, "");
        return path;
    }
};

TEST_P(Export, WritesTheChosenKindOfTableAndChangesNothing) {
    const ExportCase& c = GetParam();
    opened();
    ASSERT_TRUE(enabled(cm_exportieren));
    const std::string target = dir.file("liste" + c.ending);
    person.expectDialog("Exportieren").check(c.kindButton);
    // The script continues on the person, so this optional click still belongs to the dialog
    // expected in the line before.
    if (c.withMemos) person.check(id_exportmemos);
    person.press(id_Ok).expectFileDialog(FileDialogKind::Export).choose(target);
    command(cm_exportieren);
    // Exporting is no change to the catalogue, so there must be nothing to save afterwards.
    EXPECT_TRUE(shown().flag.filesaved);

    std::vector<std::vector<std::string>> rows;
    // Both spellings are compared because one case types .CSV in capitals while the xlsx button is
    // checked.
    if (c.ending == ".csv" || c.ending == ".CSV") {
        const std::string csv = fixture::readFile(target);
        // For a German spreadsheet: BOM, ';', CR LF, and the formula kept as text.
        const std::string header =
            "\xEF\xBB\xBFTitel;Name;Vorname;Verlag;Diskriptor 1;Diskriptor 2;Diskriptor 3;"
            "Diskriptor 4;Diskriptor 5;ISBN;Abgabedatum;Signatur;Memo-Nr";
        // The apostrophe in front keeps the formula as text. Since the cell contains semicolons
        // and quotes, it is wrapped in quotes and each inner quote is doubled. The six semicolons
        // after Insel step over five empty descriptors to the ISBN.
        const std::string first =
            "\"'=HYPERLINK(\"\"http://x\"\";\"\"klick\"\")\";Goethe;;Insel;;;;;;0306406152;;001;1";
        // Rows end in CR LF, but the break inside the memo is a bare LF within quotes. The book
        // without a memo still gets its empty last cell, so its row has as many columns as the
        // header.
        EXPECT_EQ(csv, header + (c.withMemos ? ";Memo" : "") + "\r\n" + first +
                           (c.withMemos ? ";\"Erste\nZweite\"" : "") + "\r\n" +
                           "Zauberberg;Mann;;;;;;;;;;;0" + (c.withMemos ? ";" : "") + "\r\n");
        return;
    }
    // The other kinds are packed files, so they are read back with the importer's own reader
    // instead of being compared byte by byte.
    const tool::Sheet sheet = tool::readSheet(target);
    ASSERT_EQ(sheet.error, "");
    // One header row and two books.
    ASSERT_EQ(sheet.rows.size(), 3u);
    EXPECT_EQ(sheet.rows[0].back().toStdString(), c.withMemos ? "Memo" : "Memo-Nr");
    // Here the title has no apostrophe in front: the cell itself holds text, so nothing needs to
    // be added to keep it from being a formula.
    EXPECT_EQ(sheet.rows[1][0].toStdString(), "=HYPERLINK(\"http://x\";\"klick\")");
    // Column 9, counted from 0, is the ISBN. As a number it would have lost its leading zero.
    EXPECT_EQ(sheet.rows[1][9].toStdString(), "0306406152");
    if (c.withMemos) {
        // The memo follows Memo-Nr, which is column 12, so it stands in column 13 and exists only
        // when memos were asked for.
        EXPECT_EQ(sheet.rows[1][13].toStdString(), "Erste\nZweite");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Export,
    ::testing::Values(ExportCase{"CsvWithoutMemos", id_exportcsv, false, ".csv"},
                      ExportCase{"CsvWithMemos", id_exportcsv, true, ".csv"},
                      ExportCase{"Ods", id_exportods, false, ".ods"},
                      ExportCase{"XlsxWithMemos", id_exportxlsx, true, ".xlsx"},
                      // The ending typed decides over the kind checked.
                      ExportCase{"OdsByItsEnding", id_exportcsv, false, ".ods"},
                      ExportCase{"CsvByItsEnding", id_exportxlsx, false, ".CSV"}),
    testnames::by(&ExportCase::what));

TEST_F(Export, AnExistingFileIsReplacedOnlyOnYesAndTheCatalogueNever) {
    const std::string path = opened();
    const std::string before = fixture::readFile(path);
    const std::string old = dir.file("alt.csv");
    fixture::writeFile(old, "alt");
    const std::string question = "Die Datei " + old + " gibt es bereits. Trotzdem überschreiben ?";
    // The second button, No, is the default, so a hasty Enter does not overwrite the file.
    const unsigned asked = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;
    // No has to come first: after Yes the old contents are gone and a refusal could no longer be
    // told from a replacement.
    for (int answer : {IDNO, IDYES}) {
        person.expectDialog("Exportieren")
            .press(id_Ok)
            .expectFileDialog(FileDialogKind::Export)
            .choose(old)
            .expectMessage(question, "Achtung", asked)
            .answer(answer);
        command(cm_exportieren);
        // Three bytes are enough to tell the files apart: the old one is just alt, a new CSV
        // begins with its byte order mark.
        EXPECT_EQ(fixture::readFile(old).substr(0, 3), answer == IDNO ? "alt" : "\xEF\xBB\xBF");
    }

    // The catalogue itself, under another name, is never written over.
    const std::string link = dir.file("k.csv");
    // A hard link is the same file under a second path, so comparing names would not reveal it.
    // The refusal has to come from the identity of the file, and it comes in place of the
    // overwrite question.
    std::filesystem::create_hard_link(path, link);
    person.expectDialog("Exportieren")
        .press(id_Ok)
        .expectFileDialog(FileDialogKind::Export)
        .choose(link)
        .expectMessage(
            "Die Datei " + link + " ist der Katalog selbst. Dorthin wird nicht exportiert.",
            "Achtung", MB_OK);
    command(cm_exportieren);
    EXPECT_EQ(fixture::readFile(path), before);
}

TEST_F(Export, AMemoThatCannotBeReadIsNamedAndItsCellStaysEmpty) {
    opened();
    // Removed only after opening, so the catalogue still refers to memo 1 when the export looks
    // for it.
    std::filesystem::remove(dir.file("memos/1.lit"));
    const std::string target = dir.file("liste.csv");
    person.expectDialog("Exportieren")
        .check(id_exportmemos)
        .press(id_Ok)
        .expectFileDialog(FileDialogKind::Export)
        .choose(target)
        .expectMessage(
            "1 Memo ließ sich nicht lesen; seine Zelle in der Spalte Memo bleibt leer:\n"
            "„=HYPERLINK(\"http://x\";\"klick\")“, Memo 1: File not found",
            "Achtung", MB_OK);
    command(cm_exportieren);
    // Memo number 1, an empty memo cell, then the end of the row. The other book's row ends in ;0;
    // and cannot match by accident.
    EXPECT_NE(fixture::readFile(target).find(";1;\r\n"), std::string::npos);
}

TEST_F(Export, CancelAtEitherStepWritesNothing) {
    opened();
    // Taken after opening, so the catalogue and its memo folder are part of the comparison.
    const std::vector<std::string> before = filesIn(dir);
    person.expectDialog("Exportieren").press(id_Cancel);
    command(cm_exportieren);
    person.expectDialog("Exportieren")
        .press(id_Ok)
        .expectFileDialog(FileDialogKind::Export)
        .cancel();
    command(cm_exportieren);
    EXPECT_EQ(filesIn(dir), before);
}

// ---- import ---------------------------------------------------------------------------

class Import : public Program {
  protected:
    // A list as a librarian types it, with an ISBN whose check digit is wrong.
    std::string table() {
        const std::string path = dir.file("liste.csv");
        // Authors are typed as whole names, to be split into surname and first name. The first
        // ISBN is valid: its weighted sum is 277 + 9 = 286 = 26 * 11. With a final 0, as in the
        // last row, the sum is 277, which 11 does not divide.
        fixture::writeFile(path,
                           "Titel;Autor;Verlag;ISBN\n"
                           "Zauberberg;Thomas Mann;Fischer;3596294339\n"
                           "Faust;Johann Wolfgang Goethe;Insel;3596294330\n");
        return path;
    }
    // Each step of a whole import, in order; cancelled says at which one the person stops.
    void script(const std::string& from, const std::string& to, int cancelled = -1, int first = 0) {
        // The steps capture the arguments by reference; this holds because they run before this
        // function returns. Their order must follow the dialogs of the import, and ImportCancel
        // counts on their positions.
        const std::vector<std::function<void(bool)>> steps{
            [&](bool stop) {
                person.expectFileDialog(FileDialogKind::Import);
                stop ? person.cancel() : person.choose(from);
            },
            [&](bool stop) { person.expectDialog("Importieren").press(stop ? id_Cancel : id_Ok); },
            [&](bool stop) {
                person.expectFileDialog(FileDialogKind::Save);
                stop ? person.cancel() : person.choose(to);
            },
            [&](bool stop) {
                person.expectDialog("Zugangsprüfung");
                stop ? person.press(id_Cancel) : person.type(id_Passwort, "geheim").press(id_Ok);
            },
            [&](bool stop) {
                person.expectDialog("Passwort wiederholen");
                stop ? person.press(id_Cancel) : person.type(id_Passwort, "geheim").press(id_Ok);
            },
        };
        // Starting later than 0 lets a test script the first dialogs itself and leave the rest to
        // this loop.
        for (int i = first; i < static_cast<int>(steps.size()); ++i) {
            steps[static_cast<std::size_t>(i)](i == cancelled);
            // After a cancelled step no further dialog is expected, so the script ends there. The
            // default of -1 matches no step and plays them all.
            if (i == cancelled) break;
        }
    }
};

TEST_F(Import, ShowsTheTableAsItWillBeStoredThenSavesAndOpensTheNewCatalogue) {
    ASSERT_TRUE(enabled(cm_importieren));
    const std::string from = table(), to = dir.file("neu.lit");
    person.expectFileDialog(FileDialogKind::Import)
        .choose(from)
        .expectDialog("Importieren")
        .inspect([](TDialog& d) {
            const std::string report = reportOf(d);
            EXPECT_NE(report.find("Format: "), std::string::npos) << report;
            EXPECT_NE(report.find("Autor -> Name"), std::string::npos) << report;
            // Rows are counted with the header as 1, so Faust is row 3. The wrong check digit is
            // only a warning: OK stays enabled below.
            EXPECT_NE(report.find("Warnung: Zeile 3"), std::string::npos) << report;
            // Thomas Mann is shown already split, before anything has been written.
            EXPECT_NE(report.find("Zeile 2: Titel „Zauberberg“ Name „Mann“ Vorname „Thomas“"),
                      std::string::npos)
                << report;
            EXPECT_TRUE(d.control(id_Ok)->isEnabled());
        })
        .press(id_Ok)
        .expectFileDialog(FileDialogKind::Save)
        .choose(to)
        .expectDialog("Zugangsprüfung")
        .type(id_Passwort, "geheim")
        .press(id_Ok)
        // A second password that differs is refused, and the dialog stays.
        .expectDialog("Passwort wiederholen")
        .type(id_Passwort, "geheIm")
        .press(id_Ok)
        .expectMessage("Passwort stimmt nicht!", "Fehler", MB_ICONSTOP | MB_OK)
        .clear(id_Passwort)
        .type(id_Passwort, "geheim")
        .press(id_Ok);
    // The whole exchange scripted above takes place within this one command.
    command(cm_importieren);

    // Open and saved, in the table's order, as a catalogue just opened.
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->caption(), to);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Zauberberg", "Faust"}));
    EXPECT_TRUE(shown().flag.filesaved);
    EXPECT_TRUE(shown().flag.filesavedas);
    // The first record is current, although Faust was the last one read.
    EXPECT_EQ(shown().flag.pAktiver_Datensatz, shown().anfang);
    // Import is offered only without an open catalogue; closing the window below brings it back.
    EXPECT_FALSE(enabled(cm_importieren));
    EXPECT_TRUE(enabled(cm_exportieren));
    EXPECT_TRUE(enabled(cm_save));
    window()->CloseWindow();
    EXPECT_TRUE(enabled(cm_importieren));

    // Opening the file again with the password shows that both password and records reached the
    // disk, not just the window.
    openCatalogue(to, "geheim");
    EXPECT_EQ(titles(), (std::vector<std::string>{"Zauberberg", "Faust"}));
    EXPECT_EQ(std::string(model::text(shown().anfang->ISBN)), "3596294339");
}

TEST_F(Import, MemoTextsGoIntoAFolderWithoutMemosAndTheBooksKeepThem) {
    const std::string from = dir.file("liste.csv");
    // A column for notes makes the import ask for a memo folder. One note spans two lines, the
    // other is empty.
    fixture::writeFile(from,
                       "Titel;Autor;Notiz\n"
                       "Faust;Goethe;\"Erste\nZweite\"\n"
                       "Zauberberg;Mann;\n");
    std::filesystem::create_directory(dir.path() / "alt");
    // The capital ending checks that memo files are recognised whatever the case of their names.
    fixture::writeFile(dir.file("alt/1.LIT"), memotest::memoLine("fremd"));
    const std::string to = dir.file("neu.lit");
    // This covers everything up to the repeated password; the prompts for the memo folder come
    // after that and are scripted next.
    script(from, to);
    // A folder that holds memos already is refused, and the prompt comes again.
    person.expectDialog("Memo")
        .clear(id_memodir)
        .type(id_memodir, "alt")
        .press(id_Ok)
        .expectMessage("Das Verzeichnis " + dir.file("alt") +
                           " enthält schon Memodateien (1.LIT). Die Memos der Tabelle brauchen "
                           "ein Verzeichnis für sich.",
                       "Memo", MB_OK)
        .expectDialog("Memo")
        .inspect([](TDialog& d) {
            char typed[60];
            d.GetDlgItemText(id_memodir, typed, sizeof typed);
            // The refused name is still in the field when the prompt returns, so the user can
            // correct it.
            EXPECT_STREQ(typed, "alt");
        })
        .clear(id_memodir)
        .type(id_memodir, "Memos")
        .press(id_Ok);
    command(cm_importieren);
    ASSERT_NE(window(), nullptr);
    // Only a book with a note gets a memo number. Faust takes 1, Zauberberg keeps 0, and the
    // highest number is therefore 1.
    EXPECT_EQ(shown().anfang->nummer, 1);
    EXPECT_EQ(shown().ende->nummer, 0);
    EXPECT_EQ(shown().flag.MaxMemoZahl, 1);
    // The folder is stored as typed, not as a full path.
    EXPECT_EQ(std::string(model::text(shown().memodir)), "Memos");
    // The folder did not exist before, so the import has made it. The line break in the cell
    // becomes two memo lines.
    EXPECT_EQ(fixture::readFile(dir.file("Memos/1.lit")), memotest::memoLines({"Erste", "Zweite"}));
}

TEST_F(Import, ColumnsOfNoKnownFormatAreMappedByHandAndCheckedAgain) {
    const std::string from = dir.file("fremd.csv");
    fixture::writeFile(from, "Buch,Verfasser,Haus\nFaust,Johann Wolfgang Goethe,Insel\n");
    // Asks the parser itself for its reason, so the test checks that the dialog passes it on and
    // does not depend on its wording.
    auto mapError = [](std::string_view pairs) {
        std::string why;
        tool::MappedImporter::parse(pairs, why);
        return why;
    };
    auto verdict = [](TDialog& d) {
        char text[400];
        d.GetDlgItemText(id_importergebnis, text, sizeof text);
        return model::cp1252ToUtf8(text);
    };
    person.expectFileDialog(FileDialogKind::Import)
        .choose(from)
        .expectDialog("Importieren")
        .inspect([&](TDialog& d) {
            EXPECT_FALSE(d.control(id_Ok)->isEnabled());
            // The length counts bytes, not characters: the 39 characters up to kein take 40 bytes,
            // since ö has two in UTF-8.
            EXPECT_EQ(verdict(d).substr(0, 40), "Die Spalten der Tabelle gehören zu kein");
            EXPECT_NE(reportOf(d).find("lassen sich unten zuordnen"), std::string::npos)
                << reportOf(d);
            EXPECT_NE(reportOf(d).find("Spalten der Tabelle: Buch, Verfasser, Haus"),
                      std::string::npos)
                << reportOf(d);
        })
        // A mapping that is none is refused with the reason; the table stays as it was.
        .type(id_importzuordnung, "Titel")
        .press(id_importpruefen)
        .expectMessage("Die Zuordnung ist nicht zu gebrauchen: " + mapError("Titel"), "Importieren",
                       MB_OK)
        .clear(id_importzuordnung)
        .type(id_importzuordnung, "Titel=Buch,Name=Verfasser")
        .press(id_importpruefen)
        .inspect([&](TDialog& d) {
            // Checking the mapping enables OK in the same dialog; the file is not chosen a second
            // time.
            EXPECT_TRUE(d.control(id_Ok)->isEnabled());
            EXPECT_NE(reportOf(d).find("Buch -> Titel"), std::string::npos) << reportOf(d);
            // A column left out of the mapping does not stop the import. It is reported as not
            // taken over, and the publisher of the new record stays empty.
            EXPECT_NE(reportOf(d).find("Haus -> (nicht übernommen)"), std::string::npos);
        })
        .press(id_Ok);
    // Step 2 is the file name for the new catalogue. The two steps before it were scripted above,
    // and repeating them would expect dialogs that do not come.
    script(from, dir.file("neu.lit"), -1, 2);  // from the name on
    command(cm_importieren);
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(titles(), std::vector<std::string>{"Faust"});
    // A column mapped by hand is treated like a known one: the first names are split off here too.
    EXPECT_EQ(std::string(model::text(shown().anfang->Name)), "Goethe");
    EXPECT_EQ(std::string(model::text(shown().anfang->Verlag)), "");
}

TEST_F(Import, ATableWithFaultsCanOnlyBeLeft) {
    const std::string from = dir.file("liste.csv");
    // A title of 60 characters is too long for its field. This is an error, not a warning, so OK
    // stays disabled and Cancel is the only way on.
    fixture::writeFile(from, "Titel;Autor\n" + std::string(60, 'x') + ";Mann\n");
    person.expectFileDialog(FileDialogKind::Import)
        .choose(from)
        .expectDialog("Importieren")
        .inspect([](TDialog& d) {
            EXPECT_NE(reportOf(d).find("Fehler: Zeile 2"), std::string::npos) << reportOf(d);
            EXPECT_FALSE(d.control(id_Ok)->isEnabled());
            char verdict[200];
            d.GetDlgItemText(id_importergebnis, verdict, sizeof verdict);
            EXPECT_EQ(model::cp1252ToUtf8(verdict),
                      "Die Tabelle lässt sich so nicht importieren: 1 Fehler. Bitte berichtigen "
                      "Sie die genannten Zeilen und versuchen Sie es noch einmal.");
        })
        .press(id_Cancel);
    command(cm_importieren);
    EXPECT_EQ(window(), nullptr);
    // Only the table itself is left: neither a catalogue nor a memo folder was begun.
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"liste.csv"});
}

TEST_F(Import, AFileThatIsNoTableOfItsKindIsRefusedWithItsReason) {
    const std::string from = dir.file("liste.ods");
    // An ods file is a zip archive, so plain text under that ending fails on reading. The error
    // takes the place of the import dialog.
    fixture::writeFile(from, "kein Zip");
    person.expectFileDialog(FileDialogKind::Import)
        .choose(from)
        .expectMessage(
            "Die Tabelle " + from + " lässt sich nicht lesen: " + tool::readSheet(from).error,
            "FEHLER", MB_OK);
    command(cm_importieren);
    EXPECT_EQ(window(), nullptr);
}

TEST_F(Import, AnExistingCatalogueIsNeverReplaced) {
    const std::string from = table();
    // A real catalogue, so that the comparison at the end would notice even a partial overwrite.
    const std::string to = catalogue("alt.lit", "", {book("Alt", "A")});
    const std::string before = fixture::readFile(to);
    // Told before the password is asked, as Save As tells it after.
    person.expectFileDialog(FileDialogKind::Import)
        .choose(from)
        .expectDialog("Importieren")
        .press(id_Ok)
        .expectFileDialog(FileDialogKind::Save)
        .choose(to)
        .expectMessage("File vorhanden !", "FEHLER", MB_OK);
    command(cm_importieren);
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(fixture::readFile(to), before);
}

struct CancelCase {
    std::string what;
    // Position in the steps of Import::script at which the person cancels, from 0 for choosing the
    // table to 4 for repeating the password.
    int step;
};

class ImportCancel : public Import, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(ImportCancel, LeavesNothingBehind) {
    // The script breaks off after the cancelled step, so any dialog that came up later would find
    // no answer waiting.
    script(table(), dir.file("neu.lit"), GetParam().step);
    command(cm_importieren);
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(shown().anfang, nullptr);
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"liste.csv"});
    EXPECT_TRUE(enabled(cm_importieren));
    // Without an open catalogue there is nothing to export, while import is offered again at once.
    EXPECT_FALSE(enabled(cm_exportieren));
}

// A save that fails after the memos were written takes them away again, with the folder
// it made for them: the import leaves nothing or the whole catalogue.
TEST_F(Import, ASaveThatFailsTakesTheMemosAndTheirFolderAway) {
    const std::string from = dir.file("liste.csv");
    fixture::writeFile(from, "Titel;Autor;Notiz\nFaust;Goethe;Erste\n");
    script(from, dir.file("neu.lit"));
    // The fault is set while the dialog is up, just before the import writes. The folder suggested
    // in the dialog is accepted unchanged.
    person.expectDialog("Memo")
        .inspect([](TDialog&) {
            // The memo is written, the catalogue's first record is not.
            storage::faults() = storage::Faults{.failWriteAt = 2};
        })
        .press(id_Ok)
        .expectMessage(storage::Fehlerauswertung(storage::writeError), "FEHLER", MB_OK);
    command(cm_importieren);
    // The faults are shared by the whole test program; left set, they would make a write in a
    // later test fail.
    storage::faults() = storage::Faults{};
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(shown().anfang, nullptr);
    // The memo folder would be listed here too, so this also proves that it was removed and not
    // merely emptied.
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"liste.csv"});
}

TEST_F(Import, StoppingAtTheMemoFolderLeavesNothingBehind) {
    const std::string from = dir.file("liste.csv");
    fixture::writeFile(from, "Titel;Autor;Notiz\nFaust;Goethe;Erste\n");
    script(from, dir.file("neu.lit"));
    // This prompt appears only for a table with notes, which is why it has a test of its own and
    // is not among the ImportCancel cases.
    person.expectDialog("Memo").press(id_Cancel);
    command(cm_importieren);
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"liste.csv"});
}

// One case for each position in the script, so leaving the import is tried at every dialog a table
// without notes brings up.
INSTANTIATE_TEST_SUITE_P(Cases, ImportCancel,
                         ::testing::Values(CancelCase{"TheTable", 0}, CancelCase{"TheReport", 1},
                                           CancelCase{"TheName", 2}, CancelCase{"ThePassword", 3},
                                           CancelCase{"ThePasswordAgain", 4}),
                         testnames::by(&CancelCase::what));

}  // namespace
}  // namespace uitest
