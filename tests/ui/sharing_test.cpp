// SPDX-License-Identifier: GPL-3.0-or-later
// Two people, one catalogue: the lock beside an open catalogue and the question
// before a save writes over a file that someone else has changed.

#include "storage/sharing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/ui/program.h"

using namespace ids;
using namespace platform;

namespace uitest {
namespace {

const storage::LockHolder anna{"anna", "pc-ausleihe", 4242, "22.12.2026 09:15"};
const char* const kHeldQuestion =
    "Die Datei wird bereits von anna auf dem Rechner pc-ausleihe bearbeitet (seit 22.12.2026 "
    "09:15). Trotzdem öffnen ?";
const char* const kChangedQuestion =
    "Die Datei wurde seit dem Öffnen oder letzten Speichern von anderer Seite geändert. Trotzdem "
    "überschreiben ?\n\nBei Nein bleibt die Datei unverändert, und Ihre Änderungen bleiben "
    "erhalten, etwa für \"Speichern unter\".";
// Both questions offer the risky answer first and make Nein the default, so that
// Return keeps the file as it is.
constexpr unsigned kRiskyQuestion = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;

class SharedCatalogue : public Program, public ::testing::WithParamInterface<int> {
  protected:
    // Opens pfad (password "pw") through the menu, answering the question with the
    // case's answer; Ja opens it without a lock of its own, Nein opens nothing.
    void openAnswering(const std::string& pfad, const std::string& question) {
        const int antwort = GetParam();
        person.expectFileDialog(FileDialogKind::Open)
            .choose(pfad)
            .expectMessage(question, "Achtung", kRiskyQuestion)
            .answer(antwort);
        if (antwort == IDYES)
            person.expectDialog("Zugangsprüfung").type(id_Passwort, "pw").press(id_Ok);
        command(cm_MDIFileOpen);
        EXPECT_EQ(window() != nullptr, antwort == IDYES);
        if (window()) {
            EXPECT_EQ(window()->catalogueLock, nullptr);
        }
    }
};

// Another Quillora has it open: the user is told who, and chooses.
TEST_P(SharedCatalogue, OpeningACatalogueAnotherQuilloraHoldsAsksFirst) {
    const std::string pfad = catalogue("b.lit", "pw", {book("A", "B")});
    storage::CatalogueLock others;
    ASSERT_EQ(others.tryLock(pfad, nullptr, anna), storage::CatalogueLock::Result::taken);
    openAnswering(pfad, kHeldQuestion);
    // The other one's lock is untouched either way.
    EXPECT_TRUE(others.held());
    EXPECT_TRUE(std::filesystem::exists(others.path()));
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedCatalogue, ::testing::Values(IDNO, IDYES),
                         [](const auto& info) {
                             return std::string(info.param == IDYES ? "Yes" : "No");
                         });

// A lock file that is no file of this program's (here a FIFO) is never written: the
// user is asked, Nein is the default and opens nothing, Ja opens without the lock.
TEST_P(SharedCatalogue, AnUnusableLockFileAsksFirst) {
    const std::string pfad = catalogue("b.lit", "pw", {book("A", "B")});
    const std::string lockFile = storage::lockPath(pfad);
    ASSERT_EQ(::mkfifo(lockFile.c_str(), 0666), 0);
    openAnswering(pfad,
                  "Die Datei kann nicht gesperrt werden: an der Stelle der Sperrdatei " + lockFile +
                      " liegt ein Verweis, ein Ordner oder eine fremde Datei, die Quillora nicht "
                      "beschreibt. Wer den Katalog zugleich öffnet, wird nicht gewarnt. Trotzdem "
                      "öffnen ?");
    EXPECT_TRUE(std::filesystem::is_fifo(lockFile));
}

// A lock file left by a Quillora that died is taken over without a word, held while
// the catalogue is open, and gone when it closes.
TEST_F(Program, AStaleLockIsTakenOverAndTheLockGoesOnClosing) {
    const std::string pfad = catalogue("b.lit", "", {book("A", "B")});
    const std::string lockFile = storage::lockPath(pfad);
    fixture::writeFile(lockFile, "Quillora\nuser=bert\nhost=pc-alt\npid=1\nsince=01.12.2026\n");
    openCatalogue(pfad, "");
    ASSERT_NE(window(), nullptr);
    {
        storage::CatalogueLock second;
        storage::LockHolder holder;
        EXPECT_EQ(second.tryLock(pfad, &holder), storage::CatalogueLock::Result::heldByOther);
        EXPECT_EQ(holder.pid, static_cast<long>(::getpid()));
    }
    window()->CloseWindow();
    EXPECT_EQ(window(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(lockFile));
}

// Before a save writes over a file that changed on disk since it was loaded or saved
// here, the user is asked; No keeps both the file and the changes.
TEST_F(Program, SavingOverAFileChangedOnDiskAsksFirst) {
    const std::string pfad = catalogue("b.lit", "", {book("A", "B")});
    openCatalogue(pfad, "");
    ASSERT_NE(window(), nullptr);
    shown().flag.filesaved = false;
    catalogue("b.lit", "", {book("X", "Y"), book("Z", "W")});  // someone else saves
    const std::string foreign = fixture::readFile(pfad);

    person.expectMessage(kChangedQuestion, "Achtung", kRiskyQuestion).answer(IDNO);
    command(cm_save);
    EXPECT_EQ(fixture::readFile(pfad), foreign);
    EXPECT_FALSE(shown().flag.filesaved);

    // Closing with Yes to saving, then No to overwriting, keeps the window.
    person.expectMessage("Änderungen abspeichern ?", "Beenden ? ", MB_YESNOCANCEL | MB_ICONQUESTION)
        .answer(IDYES)
        .expectMessage(kChangedQuestion, "Achtung", kRiskyQuestion)
        .answer(IDNO);
    command(cm_beenden);
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(fixture::readFile(pfad), foreign);

    person.expectMessage(kChangedQuestion, "Achtung", kRiskyQuestion).answer(IDYES);
    command(cm_save);
    EXPECT_TRUE(shown().flag.filesaved);
    EXPECT_EQ(fixture::readFile(pfad).size(), 2 * fixture::recordSize);
    // What was saved here is the file's state now: the next save asks nothing.
    command(cm_save);
}

// Save As makes the new file the catalogue: the lock moves with it.
TEST_F(Program, SaveAsTakesTheLockToTheNewFile) {
    const std::string pfad = catalogue("b.lit", "", {book("A", "B")});
    openCatalogue(pfad, "");
    ASSERT_NE(window(), nullptr);
    const std::string fresh = dir.file("neu.lit");
    person.expectFileDialog(FileDialogKind::Save)
        .choose(fresh)
        .expectDialog("Zugangsprüfung")
        .press(id_Ok);
    command(cm_FileSaveAs);
    storage::CatalogueLock old, neue;
    EXPECT_EQ(old.tryLock(pfad), storage::CatalogueLock::Result::taken);
    EXPECT_EQ(neue.tryLock(fresh), storage::CatalogueLock::Result::heldByOther);
    // A file that someone else writes after the Save As is noticed too.
    shown().flag.filesaved = false;
    catalogue("neu.lit", "", {book("X", "Y"), book("Z", "W")});
    person.expectMessage(kChangedQuestion, "Achtung", kRiskyQuestion).answer(IDNO);
    command(cm_save);
}

}  // namespace
}  // namespace uitest
