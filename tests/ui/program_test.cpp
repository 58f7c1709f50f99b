// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/program.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <filesystem>
#include <map>

#include "platform/testing/test_hooks.h"
#include "storage/record_file.h"
#include "storage/testing/faults.h"
#include "tests/names.h"
#include "ui/text.h"

using namespace ids;
using namespace platform;
using fixture::Fields;

namespace uitest {
namespace {

// Runs the catalogue program through its menu commands and checks how catalogues are opened,
// searched, saved and closed. A test usually writes a file with catalogue(), queues on person the
// coming dialogs and messages with the user's replies, and then runs command(). The queue must be
// filled first, in the order the dialogs appear, because they are answered inside that call. The
// outcome is then read from the window, from the menu through enabled() and from the state behind
// shown(), whose flags some tests also set by hand. kBooks holds one overdue book, one without a
// date and one not yet due.
const std::vector<Fields> kBooks = {
    Program::book("Der Prozess", "Kafka", "Fischer", "31.12.99"),
    Program::book("Mannheim", "M\xFCller", "Reclam"),
    Program::book("Hoffmanns Erz\xE4hlungen", "Hoffmann", "", "15.01.27"),
};

TEST_F(Program, StartsWithOnlyNewOpenExitAndInfo) {
    EXPECT_EQ(frame().caption(), "Quillora");
    // Without an open catalogue the menu offers the commands that need none; the second loop lists
    // commands that work on one. The id is streamed because the failing line is the same for every
    // command in the loop.
    for (int id : {cm_MDIFileNew, cm_MDIFileOpen, cm_beenden, cm_info})
        EXPECT_TRUE(enabled(id)) << id;
    for (int id : {cm_save, cm_FileSaveAs, cm_drucken, cm_datensatz_anlegen, cm_suchen,
                   cm_alle_anzeigen, cm_options})
        EXPECT_FALSE(enabled(id)) << id;
}

// Upper and lower case count in a password: "Geheim" is refused for a catalogue made with
// "geheim". The refusal leaves the dialog open with the old text in the field, so it is cleared
// before the second attempt. The overdue question comes after the password has been accepted.
TEST_F(Program, OpenWithAWrongThenTheRightPassword) {
    const std::string path = catalogue("buecher.lit", "geheim", kBooks);
    person.expectFileDialog(FileDialogKind::Open)
        .choose(path)
        .expectDialog("Zugangsprüfung")
        .type(id_Passwort, "Geheim")
        .press(id_Ok)
        .expectMessage("Passwort stimmt nicht!", "Fehler", MB_ICONSTOP)
        .clear(id_Passwort)
        .type(id_Passwort, "geheim")
        .press(id_Ok)
        .expectMessage("Es wurden Datensätze mit überschrittenem Abgebedatum gefunden - anzeigen?",
                       "Achtung", MB_YESNO)
        .answer(IDNO);
    command(cm_MDIFileOpen);
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->caption(), path);
    EXPECT_EQ(titles(),
              (std::vector<std::string>{"Der Prozess", "Mannheim", "Hoffmanns Erz\xE4hlungen"}));
    // The list keeps the order of the file, with "Mannheim" before "Hoffmanns Erzählungen", and
    // its head becomes the current record.
    EXPECT_EQ(shown().flag.pAktiver_Datensatz, shown().anfang);
    EXPECT_FALSE(shown().flag.suche_ein);
    // A catalogue just opened counts as saved and as having a name, so a later Save can write
    // without asking for a file.
    EXPECT_TRUE(shown().flag.filesaved);
    EXPECT_TRUE(shown().flag.filesavedas);
    EXPECT_FALSE(enabled(cm_MDIFileOpen));
    // Search and "show all" take turns: search is offered while suche_ein is off, "show all" while
    // it is on.
    EXPECT_TRUE(enabled(cm_suchen));
    EXPECT_FALSE(enabled(cm_alle_anzeigen));
    // The overdue hits stay built for printing although they are not shown.
    ASSERT_NE(shown().sanfang, nullptr);
    EXPECT_EQ(model::text(shown().sanfang->pElement->Titel), "Der Prozess");
}

TEST_F(Program, OverdueBooksShownWhenTheUserSaysYes) {
    openCatalogue(catalogue("b.lit", "", kBooks), "", IDYES);
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(shown().flag.suche_ein);
    // 31.12.99 is taken as a day in 1999 and is therefore overdue. Read as 2099 it would give no
    // hit, and the question would not come up.
    ASSERT_NE(shown().sanfang, nullptr);
    EXPECT_EQ(shown().sanfang->next, nullptr);  // 15.01.27 is not due on 22.12.2026
    EXPECT_EQ(shown().flag.pAktiver_Datensatz, shown().anfang);
    EXPECT_TRUE(enabled(cm_alle_anzeigen));
    EXPECT_FALSE(enabled(cm_suchen));
    // The range stays 3, the count of all books, although a single hit is shown; the current
    // record likewise stays the head of the whole list.
    EXPECT_EQ(window()->Scroller->YRange, 3);
}

TEST_F(Program, NoQuestionWithoutOverdueBooks) {
    // A book without a date cannot be overdue, so no question is queued and no hit list is built.
    openCatalogue(catalogue("b.lit", "pw", {book("A", "B")}), "pw");
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(shown().sanfang, nullptr);
}

TEST_F(Program, FailuresOnTheWayLeaveNothingBehind) {
    struct {
        const char* what;
        std::string bytes;
        const char* message;
    } const cases[] = {
        {"too short for the password record", std::string(100, 'x'), "Disk read error"},
        {"an incomplete record after the first",
         fixture::passwordRecord() + fixture::record("A") + std::string(50, 'y'),
         "Disk read error"},
    };
    for (const auto& f : cases) {
        const std::string path = dir.file("kaputt.lit");
        fixture::writeFile(path, f.bytes);
        person.expectFileDialog(FileDialogKind::Open).choose(path);
        // The password record takes 394 bytes. The 100-byte file breaks off inside it, so reading
        // fails before a password can be asked for. The second file holds it whole, so the dialog
        // appears first and the failure comes later, at the 50 stray bytes behind record "A".
        if (f.bytes.size() >= 394)
            person.expectDialog("Zugangsprüfung").press(id_Ok);  // the empty password
        person.expectMessage(f.message, "FEHLER", MB_OK);
        command(cm_MDIFileOpen);
        EXPECT_EQ(window(), nullptr) << f.what;
        // In the second case "A" had been read before the failure, so a null head shows that a
        // partly read list is dropped too.
        EXPECT_EQ(shown().anfang, nullptr) << f.what;
        EXPECT_TRUE(enabled(cm_MDIFileOpen)) << f.what;
    }
}

TEST_F(Program, CancelInTheFileOrPasswordDialogOpensNothing) {
    person.expectFileDialog(FileDialogKind::Open).cancel();
    command(cm_MDIFileOpen);
    // The second run gets past the file dialog and stops at the password. kBooks has an overdue
    // book, yet no question is queued: cancelling ends the command before that point.
    person.expectFileDialog(FileDialogKind::Open)
        .choose(catalogue("b.lit", "x", kBooks))
        .expectDialog("Zugangsprüfung")
        .press(id_Cancel);
    command(cm_MDIFileOpen);
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(shown().anfang, nullptr);
}

TEST_F(Program, SearchWithAndWithoutHitsThenShowAll) {
    openCatalogue(catalogue("b.lit", "", kBooks), "", IDNO);
    person.expectDialog("Suchen nach...")
        .type(id_suchTitel, "zzz")
        .press(id_Ok)
        .expectMessage("Keine passenden Datensätze gefunden", "Suche", MB_OK);
    command(cm_suchen);
    // A search without hits leaves the view as it was, with the whole list shown and search still
    // offered.
    EXPECT_FALSE(shown().flag.suche_ein);
    EXPECT_TRUE(enabled(cm_suchen));

    // Scrolls to the end first, so that the position 0 expected below can come only from the
    // search and not from the start state.
    window()->Scroller->ScrollTo(0, 3);
    person.expectDialog("Suchen nach...").type(id_suchTitel, "MANN").press(id_Ok);
    command(cm_suchen);
    EXPECT_TRUE(shown().flag.suche_ein);
    EXPECT_EQ(window()->Scroller->YPos, 0);  // the hits are in view
    EXPECT_EQ(model::text(shown().flag.pAktiver_Datensatz->Titel), "Mannheim");
    // The search ignores case and finds parts of words: "MANN" is in "Mannheim" and inside
    // "Hoffmanns Erzählungen", which makes two hits and a range of 2.
    EXPECT_EQ(window()->Scroller->YRange, 2);
    EXPECT_TRUE(enabled(cm_alle_anzeigen));
    EXPECT_FALSE(enabled(cm_suchen));

    command(cm_alle_anzeigen);
    EXPECT_FALSE(shown().flag.suche_ein);
    EXPECT_EQ(shown().sanfang, nullptr);
    EXPECT_EQ(window()->Scroller->YRange, 3);
    // "Show all" drops the hit list and restores the full range, but the current record stays the
    // one the search chose instead of going back to the head, "Der Prozess".
    EXPECT_EQ(model::text(shown().flag.pAktiver_Datensatz->Titel), "Mannheim");
    EXPECT_FALSE(enabled(cm_alle_anzeigen));
}

// One set of inputs for the search dialog with the titles it has to find. An empty text leaves its
// field untouched, and oder switches from the preset "and" to "or".
struct SearchInput {
    const char* titel;
    const char* autor;
    const char* datum;
    const char* disk1;
    const char* disk2;
    bool oder;
    std::vector<std::string> hits;  // in hit-list order; empty: the message
};

class SearchDialog : public Program, public ::testing::WithParamInterface<SearchInput> {};

TEST_P(SearchDialog, PassesTheInputsToTheSearch) {
    const SearchInput& e = GetParam();
    std::vector<Fields> records = kBooks;
    // The descriptor goes into the third place, while the row with "rom" and "man" fills the first
    // two search fields. Both are parts of "Roman", so this one descriptor satisfies both inputs
    // under "and", whatever its place.
    records[1].diskriptor[2] = "Roman";
    openCatalogue(catalogue("b.lit", "", records), "", IDNO);
    // Checks the presets before anything is typed. The rows with oder false depend on them, since
    // they never touch the two buttons.
    person.expectDialog("Suchen nach...").inspect([](TDialog& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(id_und), 1u);
        EXPECT_EQ(d.IsDlgButtonChecked(id_oder), 0u);
    });
    // The first element fixes the type of the list, and the braced pairs after it are converted to
    // it.
    for (auto [id, text] : {std::pair{id_suchTitel, e.titel},
                            {id_suchautor, e.autor},
                            {id_suchAbgdatum, e.datum},
                            {id_suchdiskriptor1, e.disk1},
                            {id_suchdiskriptor2, e.disk2}})
        if (*text) person.type(id, text);
    if (e.oder) person.check(id_oder);
    person.press(id_Ok);
    // The message belongs to the script and has to be queued before the command, so the expected
    // hits decide here whether it will come.
    if (e.hits.empty()) person.expectMessage("Keine passenden Datensätze gefunden", "Suche", MB_OK);
    command(cm_suchen);
    std::vector<std::string> found;
    // Without hits the loop does not run and found stays empty, which equals e.hits in the rows
    // that expect the message. One comparison thus serves both outcomes.
    for (model::psuchrec h = shown().sanfang; h; h = h->next)
        found.emplace_back(model::text(h->pElement->Titel));
    EXPECT_EQ(found, e.hits);
}

// The rows show how inputs combine. "prozess" and "hoffmann" match no book together, but two books
// under "or". "5.3.96" does not have the form 00.00.00 and drops out, leaving "der" to decide.
// With no input at all nothing is found, even under "or".
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchDialog,
    ::testing::Values(
        SearchInput{"", "", "31.12.99", "", "", false, {"Der Prozess"}},
        SearchInput{"der", "", "5.3.96", "", "", false, {"Der Prozess"}},  // no date
        SearchInput{"prozess", "hoffmann", "", "", "", false, {}},
        SearchInput{
            "prozess", "hoffmann", "", "", "", true, {"Der Prozess", "Hoffmanns Erz\xE4hlungen"}},
        SearchInput{"", "", "", "rom", "man", false, {"Mannheim"}},
        SearchInput{"", "", "", "", "", true, {}}),
    [](const auto& info) {
        const SearchInput& e = info.param;
        auto part = [](const char* label, const char* value) {
            return *value ? label + testnames::camel(value) : std::string();
        };
        const std::string n = part("Title", e.titel) + part("Author", e.autor) +
                              part("Date", e.datum) + part("Disk1", e.disk1) +
                              part("Disk2", e.disk2);
        // GoogleTest needs a different name for each case. The two rows with "prozess" and
        // "hoffmann" differ in oder alone, so the prefix keeps them apart; the row without input
        // becomes "AnyOfNothing".
        return (e.oder ? "AnyOf" : "AllOf") + (n.empty() ? std::string("Nothing") : n);
    });

TEST_F(Program, SearchFieldsTakeNoMoreThanTheirLimits) {
    openCatalogue(catalogue("b.lit", "", kBooks), "", IDNO);
    // 60 characters exceed every limit expected below, and the buffer of 100 is larger still, so a
    // length read back is the cut made by the field and not by the buffer.
    const std::string lang(60, 'm');
    // Filled by the inspect step while the dialog is open inside command(), so it has to live
    // outside the lambda and is read after the command returns.
    std::map<int, int> lengths;
    person.expectDialog("Suchen nach...");
    for (int id :
         {id_suchTitel, id_suchautor, id_suchAbgdatum, id_suchdiskriptor1, id_suchdiskriptor2})
        person.type(id, lang);
    person
        .inspect([&](TDialog& d) {
            char buffer[100];
            for (int id : {id_suchTitel, id_suchautor, id_suchAbgdatum, id_suchdiskriptor1,
                           id_suchdiskriptor2})
                lengths[id] = d.GetDlgItemText(id, buffer, sizeof buffer);
        })
        .press(id_Cancel);
    command(cm_suchen);
    EXPECT_EQ(lengths, (std::map<int, int>{{id_suchTitel, 50},
                                           {id_suchautor, 50},
                                           {id_suchAbgdatum, 8},
                                           {id_suchdiskriptor1, 30},
                                           {id_suchdiskriptor2, 30}}));
}

TEST_F(Program, OpenOfAFileWithOnlyThePasswordRecord) {
    openCatalogue(catalogue("leer.lit", "", {}), "");
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(shown().anfang, nullptr);
    EXPECT_EQ(shown().flag.pAktiver_Datensatz, nullptr);
    // Search, save and delete are offered here although there is no book. This differs from New
    // and from deleting the last book, where save is grayed.
    EXPECT_TRUE(enabled(cm_suchen));
    EXPECT_TRUE(enabled(cm_save));
    EXPECT_TRUE(enabled(cm_datensatz_loeschen));
}

TEST_F(Program, NewShowsAnEmptyCatalogueNamedNoname) {
    command(cm_MDIFileNew);
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->caption(), "Noname.lit");
    EXPECT_EQ(shown().anfang, nullptr);
    // Creating a record is the way on from here; there is nothing to save yet, and New is grayed
    // while a catalogue is open.
    EXPECT_TRUE(enabled(cm_datensatz_anlegen));
    EXPECT_FALSE(enabled(cm_save));
    EXPECT_FALSE(enabled(cm_MDIFileNew));
}

const char* const kSaveQuestion = "Änderungen abspeichern ?";

// Four attempts to leave with the same window. Each of the first three has to keep the window and
// the unsaved state, because the next attempt starts from them.
TEST_F(Program, ClosingWithUnsavedChanges) {
    command(cm_MDIFileNew);
    // Set by hand, because New alone leaves the catalogue marked as saved and the question would
    // not be asked.
    shown().flag.filesaved = false;

    person.expectMessage(kSaveQuestion, "Beenden ? ", MB_YESNOCANCEL | MB_ICONQUESTION)
        .answer(IDCANCEL);
    command(cm_beenden);
    EXPECT_NE(window(), nullptr);

    // Yes on a catalogue without a name asks for one; cancelling that keeps everything.
    person.expectMessage(kSaveQuestion, "Beenden ? ", MB_YESNOCANCEL | MB_ICONQUESTION)
        .answer(IDYES)
        .expectFileDialog(FileDialogKind::Save)
        .cancel();
    command(cm_beenden);
    ASSERT_NE(window(), nullptr);
    EXPECT_FALSE(shown().flag.filesaved);

    // Yes, then a save that fails (the name exists): the window stays as well.
    const std::string existing = catalogue("da.lit", "", {});
    // The clash of names shows up at the save itself, after the password dialog, so that dialog
    // has to be queued although the name is already taken.
    person.expectMessage(kSaveQuestion, "Beenden ? ", MB_YESNOCANCEL | MB_ICONQUESTION)
        .answer(IDYES)
        .expectFileDialog(FileDialogKind::Save)
        .choose(existing)
        .expectDialog("Zugangsprüfung")
        .press(id_Ok)
        .expectMessage("File vorhanden !", "FEHLER", MB_OK);
    command(cm_beenden);
    ASSERT_NE(window(), nullptr);
    EXPECT_FALSE(shown().flag.filesaved);

    // Yes, then a name and a password: saved, closed.
    const std::string path = dir.file("neu.lit");
    person.expectMessage(kSaveQuestion, "Beenden ? ", MB_YESNOCANCEL | MB_ICONQUESTION)
        .answer(IDYES)
        .expectFileDialog(FileDialogKind::Save)
        .choose(path)
        .expectDialog("Zugangsprüfung")
        .type(id_Passwort, "neu")
        .press(id_Ok);
    command(cm_beenden);
    // No book was created, so the file consists of the password record alone.
    EXPECT_EQ(fixture::readFile(path).size(), 394u);
    EXPECT_FALSE(shown().flag.Fileopen);
}

TEST_F(Program, AFailedSaveOfANamedCatalogueKeepsTheWindow) {
    const std::string path = catalogue("b.lit", "", {book("A", "B")});
    openCatalogue(path, "");
    shown().flag.filesaved = false;
    std::filesystem::remove(path);  // the file vanished meanwhile
    // The catalogue has a name, so Yes goes straight to the save without a file dialog. The save
    // expects the old file in its place and reports it missing rather than making a new one; the
    // book stays in memory.
    person.expectMessage(kSaveQuestion, "Beenden ? ", MB_YESNOCANCEL | MB_ICONQUESTION)
        .answer(IDYES)
        .expectMessage("File not found", "FEHLER", MB_OK);
    command(cm_beenden);
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(titles(), std::vector<std::string>{"A"});
}

// A backup name that a folder holds: the catalogue is saved all the same, and the
// first save says that the backup is not the previous version; the next one does not
// say it again.
TEST_F(Program, ASaveThatCannotMakeTheBackupSaysSoOnce) {
    const std::string path = catalogue("b.lit", "", {book("A", "B")});
    // The backup is named after the catalogue with "~" added. A directory of that name blocks the
    // backup but not the catalogue's own file.
    std::filesystem::create_directory(path + "~");
    openCatalogue(path, "");
    person.expectMessage("Der Katalog ist gespeichert, aber die Sicherungskopie \"" + path +
                             "~\" konnte nicht angelegt werden. Sie enthält nicht die vorige "
                             "Fassung des Katalogs.",
                         "Achtung", MB_OK);
    command(cm_save);
    EXPECT_TRUE(shown().flag.filesaved);
    // Marks the catalogue as changed again, so that the second command has something to save. No
    // message is queued for it.
    shown().flag.filesaved = false;
    command(cm_save);
    EXPECT_TRUE(shown().flag.filesaved);
    EXPECT_TRUE(std::filesystem::is_directory(path + "~"));
}

TEST_F(Program, ClosingWithNoLosesTheChangesDeliberately) {
    openCatalogue(catalogue("b.lit", "", {book("A", "B")}), "");
    shown().flag.filesaved = false;
    person.expectMessage(kSaveQuestion, "Beenden ? ", MB_YESNOCANCEL | MB_ICONQUESTION)
        .answer(IDNO);
    ASSERT_NE(window(), nullptr);
    // Closes the window directly instead of through cm_beenden; the same question is asked on this
    // way.
    window()->CloseWindow();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(shown().anfang, nullptr);
    EXPECT_TRUE(enabled(cm_MDIFileOpen));
    // Qt carries out deleteLater() when deferred-delete events are delivered, and no event loop
    // runs here to do that. Sending them by hand finishes any pending deletion, so the pointer is
    // checked after the window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame().ShowWindow, nullptr);  // the frame does not point at a window gone
}

TEST_F(Program, SaveAsOntoAnExistingFileKeepsTheOldName) {
    const std::string path = catalogue("b.lit", "", {book("A", "B")});
    const std::string other = catalogue("anders.lit", "x", {book("Z", "Y")});
    // The bytes of the target are kept, so that the comparison after the refused save shows it was
    // not overwritten.
    const std::string before = fixture::readFile(other);
    openCatalogue(path, "");
    person.expectFileDialog(FileDialogKind::Save)
        .choose(other)
        .expectDialog("Zugangsprüfung")
        .type(id_Passwort, "neu")
        .press(id_Ok)
        .expectMessage("File vorhanden !", "FEHLER", MB_OK);
    command(cm_FileSaveAs);
    EXPECT_EQ(fixture::readFile(other), before);
    EXPECT_EQ(window()->catalogue.file, path);
    EXPECT_EQ(window()->caption(), path);

    // Save still writes to the catalogue's own file, with its own password: the one
    // typed for the failed Save As was never confirmed by a save.
    command(cm_save);
    model::Titelarray saved{};
    const std::string bytes = fixture::readFile(path);
    // The file begins with the encrypted password, which is copied out and decrypted. It has to be
    // the one the catalogue was made with; "neu" would mean that the refused Save As had left its
    // password in the window.
    std::copy_n(bytes.begin(), 52, saved.begin());
    storage::passwort_entschluesseln(&saved);
    EXPECT_EQ(model::text(saved), "");
}

// Whichever way a Save As ends without saving, the catalogue keeps the password
// buffer it had, byte for byte.
enum class SaveAsEnding { FileCancelled, PasswordCancelled, NameExists, WriteFails };

class FailedSaveAs : public Program, public ::testing::WithParamInterface<SaveAsEnding> {};

TEST_P(FailedSaveAs, KeepsThePasswordBufferByteForByte) {
    const std::string path = catalogue("b.lit", "alt", {book("A", "B")});
    const std::string existing = catalogue("da.lit", "x", {});
    openCatalogue(path, "alt");
    ASSERT_NE(window(), nullptr);
    // A copy and not a reference; otherwise the buffer would be compared with itself at the end.
    const model::Titelarray before = *window()->pPasswort;
    const SaveAsEnding ende = GetParam();
    person.expectFileDialog(FileDialogKind::Save);
    // The script goes only as far as the chosen ending: cancelling the file dialog brings up no
    // password dialog, while the other three endings type a password that must not stick.
    if (ende == SaveAsEnding::FileCancelled) {
        person.cancel();
    } else {
        person.choose(ende == SaveAsEnding::NameExists ? existing : dir.file("neu.lit"))
            .expectDialog("Zugangsprüfung")
            .type(id_Passwort, "tippfehler");
        if (ende == SaveAsEnding::PasswordCancelled) {
            person.press(id_Cancel);
        } else if (ende == SaveAsEnding::NameExists) {
            person.press(id_Ok).expectMessage("File vorhanden !", "FEHLER", MB_OK);
        } else {
            // The fault is armed once the password dialog is open, so that write number 1 is the
            // first one of this Save As and not one from setting up the test.
            person.inspect([](TDialog&) { storage::faults() = storage::Faults{.failWriteAt = 1}; })
                .press(id_Ok)
                .expectMessage("Disk write error", "FEHLER", MB_OK);
        }
    }
    command(cm_FileSaveAs);
    // The faults are shared by the whole process and have to be reset, or a later save would run
    // into them.
    storage::faults() = storage::Faults{};
    EXPECT_EQ(*window()->pPasswort, before);
    EXPECT_EQ(window()->catalogue.file, path);
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedSaveAs,
                         ::testing::Values(SaveAsEnding::FileCancelled,
                                           SaveAsEnding::PasswordCancelled,
                                           SaveAsEnding::NameExists, SaveAsEnding::WriteFails),
                         [](const auto& info) {
                             switch (info.param) {
                                 case SaveAsEnding::FileCancelled:
                                     return "FileDialogCancelled";
                                 case SaveAsEnding::PasswordCancelled:
                                     return "PasswordCancelled";
                                 case SaveAsEnding::NameExists:
                                     return "NameExists";
                                 // Stands for WriteFails and gives the lambda a return value on
                                 // every path.
                                 default:
                                     return "WriteError";
                             }
                         });

TEST_F(Program, SaveOfANewCatalogueAsksForANameFirst) {
    command(cm_MDIFileNew);
    const std::string path = dir.file("erst.lit");
    person.expectFileDialog(FileDialogKind::Save)
        .choose(path)
        .expectDialog("Zugangsprüfung")
        .press(id_Ok);
    // Called directly, because the menu grays Save for a new catalogue without books. Having no
    // name yet, it takes the way of Save As, and the window then carries the chosen path.
    window()->speichern();
    EXPECT_EQ(window()->caption(), path);
    EXPECT_TRUE(shown().flag.filesavedas);
}

TEST_F(Program, AWindowThatCannotBeMadeLeavesNewAndOpenUsable) {
    for (bool oeffnenStattNeu : {false, true}) {
        // Armed anew in each turn, since it covers one window; New after the loop runs without it
        // and succeeds.
        platform::testing::failNextMakeWindow();
        // Open fails at its last step, with the password accepted and the overdue hits already
        // found. The records and the hit list both exist by then, and the null checks below show
        // that both are cleared.
        if (oeffnenStattNeu)
            person.expectFileDialog(FileDialogKind::Open)
                .choose(catalogue("b.lit", "", kBooks))
                .expectDialog("Zugangsprüfung")
                .press(id_Ok)
                .expectMessage(
                    "Es wurden Datensätze mit überschrittenem Abgebedatum gefunden - anzeigen?",
                    "Achtung", MB_YESNO)
                .answer(IDYES);
        person.expectMessage("Das Fenster kann nicht erstellt werden.", "Fehler",
                             MB_OK | MB_ICONHAND);
        command(oeffnenStattNeu ? cm_MDIFileOpen : cm_MDIFileNew);
        EXPECT_EQ(window(), nullptr);
        EXPECT_EQ(frame().ShowWindow, nullptr);
        EXPECT_EQ(shown().anfang, nullptr);
        EXPECT_EQ(shown().sanfang, nullptr);
        EXPECT_FALSE(shown().flag.Fileopen);
        EXPECT_TRUE(enabled(cm_MDIFileNew));
        EXPECT_TRUE(enabled(cm_MDIFileOpen));
        EXPECT_FALSE(enabled(cm_save));
    }
    // And New works again.
    command(cm_MDIFileNew);
    EXPECT_NE(window(), nullptr);
}

TEST_F(Program, InfoShowsTheVersion) {
    QStringList texts;
    person.expectDialog("Information")
        .inspect([&](TDialog& d) {
            // findChildren() also looks into nested widgets, so the label is found wherever the
            // layout puts it. The texts are copied here because the dialog is closed by the next
            // step.
            for (auto* l : d.widget()->findChildren<QLabel*>()) texts << l->text();
        })
        .press(id_Ok);
    command(cm_info);
    EXPECT_TRUE(texts.contains("Quillora 1.0")) << texts.join('|').toStdString();
}

}  // namespace
}  // namespace uitest
