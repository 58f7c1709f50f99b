// SPDX-License-Identifier: GPL-3.0-or-later
// Names, numbers and records of memo files.

#include "memo/memofile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "storage/testing/faults.h"
#include "tests/memo/fixture.h"

namespace {

using memotest::MemoDir;
using memotest::memoLine;
using memotest::memoLines;
namespace fs = std::filesystem;

// None of these directories is created here, so the test needs memoPath to build its answer from
// the catalogue's text and the number alone.
TEST(MemoPath, IsDirectorySlashNumberLitWithoutLeadingZeros) {
    struct Case {
        const char* memodir;
        std::uint16_t nummer;
        const char* pfad;
    } const cases[] = {
        {"/home/a/memos", 1, "/home/a/memos/1.lit"},
        {"/home/a/memos", 10, "/home/a/memos/10.lit"},
        {"/home/a/memos", 100, "/home/a/memos/100.lit"},
        {"/home/a/memos", 65535, "/home/a/memos/65535.lit"},
        {"memos", 0, "memos/0.lit"},
        {"/home/a/B\xFC"
         "cher",
         7,
         "/home/a/B\xC3\xBC"
         "cher/7.lit"},  // Windows-1252 to UTF-8
        // No directory must not mean the root of the file system.
        {"", 7, ""},
    };
    model::Catalogue catalogue;
    memo::MemoFiles files(catalogue);
    for (const auto& c : cases) {
        // The one MemoFiles object is kept while the catalogue changes under it. memoPath
        // therefore has to read memodir on each call; a directory remembered from construction
        // would fail from the "memos" row on.
        model::setText(catalogue.memodir, c.memodir);
        EXPECT_EQ(files.memoPath(c.nummer), c.pfad) << c.memodir << " " << c.nummer;
    }
}

// How Memo_anlegen hands out numbers and where the file goes.
enum class DirState { present, missing, blank };
// One call of Memo_anlegen: before is the number passed in, afterwards the number expected in the
// same variable, whether or not the call succeeds.
struct CreateCase {
    const char* name;
    DirState directory;
    bool memo1;  // 1.lit exists with a memo
    std::uint16_t before;
    memo::Code code;
    std::uint16_t afterwards;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const CreateCase& c, std::ostream* os) {
    *os << c.name;
}
class CreatingAMemo : public MemoDir, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(CreatingAMemo, AdvancesTheCounterAndCreatesAnEmptyFile) {
    const CreateCase& c = GetParam();
    if (c.directory == DirState::present) makeDir();
    if (c.memo1) writeMemo(1, memoLines({"erstes Memo"}));
    if (c.directory == DirState::blank) setMemodir("");
    std::uint16_t number = c.before;
    EXPECT_EQ(files.Memo_anlegen(number), c.code);
    // The number moves on even when no file could be made: with the directory missing, 4 becomes 5
    // together with code 3. A caller cannot take a changed number as a sign of success.
    EXPECT_EQ(number, c.afterwards);
    EXPECT_FALSE(files.fMemo.isOpen());
    if (c.code == 0) {
        ASSERT_TRUE(fileExists(memoFileOf(c.afterwards)));
        EXPECT_EQ(fs::file_size(memoFileOf(c.afterwards)), 0u);
    }
    if (c.memo1) {
        // writeMemo stored one record, so the size is exactly one lineLength. A call that reopened
        // 1.lit as the new memo would have cut it to 0 bytes.
        EXPECT_EQ(fs::file_size(memoFileOf(1)), memo::lineLength) << "memo 1 untouched";
    }
    // In 16 bits 65535 + 1 wraps to 0, so a missed upper limit would show up here as 0.lit.
    EXPECT_FALSE(fileExists(memoFileOf(0)));
}

// The search begins one above the number passed in and goes upwards. With 0 and 1.lit present, 1
// is passed over and 2 is made; with 9 the answer is 10, although 2 to 9 have no files. At 65535
// the number stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreatingAMemo,
    ::testing::Values(CreateCase{"first", DirState::present, false, 0, 0, 1},
                      CreateCase{"tenth", DirState::present, true, 9, 0, 10},
                      CreateCase{"hundredth", DirState::present, true, 99, 0, 100},
                      // Another catalogue's (or an unsaved) memo is not emptied.
                      CreateCase{"existingIsSkipped", DirState::present, true, 0, 0, 2},
                      CreateCase{"missingDirectory", DirState::missing, false, 4, 3, 5},
                      CreateCase{"noDirectory", DirState::blank, false, 4, 3, 5},
                      CreateCase{"lastNumberGone", DirState::present, true, 65535,
                                 memo::noNumberLeft, 65535}),
    [](const auto& info) { return std::string(info.param.name); });

// Reading needs the file itself, changing needs no more than its directory. Number 3 without a
// file therefore gives 2 from Memo_oeffnen but 0 from Memo_aendern, while a missing or blank
// directory gives 3 from both.
TEST_F(MemoDir, OpeningAnswersTheCodeOfWhatIsMissing) {
    struct Case {
        const char* what;
        bool directory;
        bool blank;
        memo::Code opened;
        memo::Code change;
    } const cases[] = {
        {"file missing", true, false, 2, 0},
        {"directory missing", false, false, 3, 3},
        {"no directory set", false, true, 3, 3},
    };
    for (const auto& c : cases) {
        // Each row starts without the directory. Otherwise what the first row made would still be
        // there when the second expects code 3.
        fs::remove_all(memos());
        if (c.directory) makeDir();
        setMemodir(c.blank ? "" : memos());
        EXPECT_EQ(files.Memo_oeffnen(3), c.opened) << c.what;
        EXPECT_FALSE(files.fMemo.isOpen()) << c.what;
        EXPECT_EQ(files.Memo_aendern(3), c.change) << c.what;
        // Ends the change that Memo_aendern began in the first row. In the other two rows nothing
        // was opened, and the result is not looked at.
        files.Memo_schliessen();
    }
}

// The rows depend on their order: "exists already" gets its 5 because "new" has just made the same
// directory.
TEST_F(MemoDir, CreatingTheDirectoryMakesOneLevel) {
    struct Case {
        const char* what;
        std::string memodir;
        memo::Code code;
    } const cases[] = {
        {"new", memos(), 0},
        {"exists already", memos(), 5},
        {"parent missing", dir.file("fehlt/memos"), 3},
        {"empty", "", 3},
    };
    for (const auto& c : cases) {
        setMemodir(c.memodir);
        EXPECT_EQ(files.Memodir_anlegen(), c.code) << c.what;
    }
    EXPECT_TRUE(fs::is_directory(memos()));
    // The parent must not be made on the way to the failing call, or a mistyped path would leave
    // stray directories behind.
    EXPECT_FALSE(fs::exists(dir.file("fehlt")));
}

// The code -1 arrives together with the last record, not one call after it: three records give 0,
// 0, -1, and the third call still delivers "drei". A reading loop must use the line before it acts
// on the code, or the last line is lost.
TEST_F(MemoDir, ReadingAnswersEndWithTheLastRecord) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<memo::Code> codes;
        std::vector<std::string> lineTexts;
    } const cases[] = {
        {"empty file", "", {-1}, {""}},
        {"three records",
         memoLines({"eins", "zwei", "drei"}),
         {0, 0, -1},
         {"eins\r\n", "zwei\r\n", "drei\r\n"}},
        {"short last record", memoLines({"eins"}) + "zw", {0, -1}, {"eins\r\n", "zw"}},
        {"record without NUL",
         std::string(memo::lineLength, 'x'),
         {-1},
         {std::string(memo::lineLength, 'x')}},
    };
    for (const auto& c : cases) {
        writeMemo(4, c.bytes);
        ASSERT_EQ(files.Memo_oeffnen(4), 0) << c.what;
        memo::MemoZeile z;
        // Filled once per file with a visible character, so text that lesen failed to set or to
        // end shows up. The empty file must give "" and not question marks, and "zw" must not be
        // followed by the rest of "eins".
        z.fill('?');
        for (std::size_t i = 0; i < c.codes.size(); ++i) {
            EXPECT_EQ(files.lesen(z), c.codes[i]) << c.what << " " << i;
            EXPECT_EQ(memo::text(z), c.lineTexts[i]) << c.what << " " << i;
        }
        EXPECT_EQ(files.Memo_schliessen(), 0);
    }
}

// The new memo replaces the old one only when it is closed whole.
TEST_F(MemoDir, ChangingReplacesTheFileWhenItIsClosed) {
    const std::string alt = memoLines({"a", "b", "c", "d", "e"});
    writeMemo(2, alt);
    ASSERT_EQ(files.Memo_aendern(2), 0);
    // Memo_aendern has succeeded, yet all five old records can still be read under the memo's
    // name. The new lines must be collected elsewhere until the close.
    EXPECT_EQ(fixture::readFile(memoFileOf(2)), alt);
    memo::MemoZeile z;
    memo::setLine(z, "neu");
    EXPECT_EQ(files.schreiben(z), 0);
    memo::setLine(z, std::string(200, 'y'));  // cut to what a record holds
    EXPECT_EQ(files.schreiben(z), 0);
    EXPECT_EQ(files.Memo_schliessen(), 0);
    // Five records became two. Nothing of the old memo may follow the new lines, as it would if
    // they were written over the start of the old file.
    EXPECT_EQ(fixture::readFile(memoFileOf(2)), memoLine("neu") + memoLine(std::string(148, 'y')));
}

TEST_F(MemoDir, AFailedWriteIsReported) {
    makeDir();
    ASSERT_EQ(files.Memo_aendern(1), 0);
    // Lines are collected in a block: the full disk shows when they reach it, at the
    // latest when the memo is closed.
    storage::faults() = storage::Faults{.failWriteAt = 1, .recordSize = memo::lineLength};
    memo::MemoZeile z;
    memo::setLine(z, "x");
    // The result is dropped on purpose, since the error may show here or only at the close. Code
    // that saves a memo has to check Memo_schliessen even when each schreiben gave 0.
    files.schreiben(z);
    EXPECT_EQ(files.Memo_schliessen(), storage::writeError);
    storage::faults() = storage::Faults{};
    EXPECT_FALSE(fileExists(memoFileOf(1)));  // nothing half-written is left
}

TEST_F(MemoDir, AFailedWriteLeavesThePreviousMemo) {
    const std::string alt = memoLines({"erste", "zweite"});
    writeMemo(1, alt);
    // The ASSERT stands before the faults are set. It leaves the test at once on failure, and the
    // faults would otherwise stay in force for whatever runs next.
    ASSERT_EQ(files.Memo_aendern(1), 0);
    memo::MemoZeile z;
    memo::setLine(z, "neu");
    storage::faults() = storage::Faults{.failWriteAt = 2, .recordSize = memo::lineLength};
    // With recordSize set to one line, the second record is the one that fails. The first has gone
    // through by then, so this is a save broken off half way.
    files.schreiben(z);
    files.schreiben(z);
    EXPECT_EQ(files.Memo_schliessen(), storage::writeError);
    storage::faults() = storage::Faults{};
    EXPECT_EQ(fixture::readFile(memoFileOf(1)), alt);
    // Counts the entries of the folder: 1.lit alone may be there, without a leftover of the failed
    // save.
    EXPECT_EQ(std::distance(fs::directory_iterator(memos()), fs::directory_iterator{}), 1);
}

// Saving a memo over an old one (number 1, mode 0640) and a new one (number 2): it
// succeeds, or the old memo is there byte for byte and the new one not at all.
// Either way nothing else is left in the folder; memos keep no backup.
struct MemoFault {
    // One fault and the code that both saves must answer with, the replacing one and the new one.
    // Faults not named in a row keep their defaults.
    const char* what;
    storage::Faults faults;
    memo::Code code;
    mode_t mode = 0640;  // of the replaced memo after a save that succeeded
};
void PrintTo(const MemoFault& c, std::ostream* os) {
    *os << c.what;
}
class MemoSave : public MemoDir, public ::testing::WithParamInterface<MemoFault> {
  protected:
    void TearDown() override {
        // Cleared before the base class tidies up, so that its work on the files does not run into
        // the simulated errors.
        storage::faults() = {};
        MemoDir::TearDown();
    }
    // Runs a whole save under the case's faults and answers the first code that is not 0, from
    // opening or from closing. The result of schreiben is left out because the close reports a
    // failed write too. The faults are set afresh for each call, so the second save meets the same
    // conditions as the first.
    memo::Code save(std::uint16_t nummer) {
        storage::faults() = GetParam().faults;
        memo::Code code = files.Memo_aendern(nummer);
        if (code == 0) {
            memo::MemoZeile z;
            memo::setLine(z, "neu");
            files.schreiben(z);
            code = files.Memo_schliessen();
        }
        storage::faults() = {};
        return code;
    }
};

TEST_P(MemoSave, LeavesTheOldMemoOrTheNewOne) {
    const MemoFault& c = GetParam();
    const std::string alt = memoLines({"alt", "zweite"});
    writeMemo(1, alt);
    ::chmod(memoFileOf(1).c_str(), 0640);

    EXPECT_EQ(save(1), c.code);
    EXPECT_EQ(fixture::readFile(memoFileOf(1)), c.code == 0 ? memoLine("neu") : alt);
    struct stat st {};
    ::stat(memoFileOf(1).c_str(), &st);
    // The mask drops the file type from st_mode and keeps the permission bits. After a failed save
    // the mode must be 0640 again, which also catches an old memo restored with the wrong rights.
    EXPECT_EQ(st.st_mode & 07777, c.code == 0 ? c.mode : 0640);

    EXPECT_EQ(save(2), c.code);
    EXPECT_EQ(fileExists(memoFileOf(2)), c.code == 0);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(memos())) names.push_back(e.path().filename());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    // Comparing the full list also finds temporary files under whatever name.
    std::sort(names.begin(), names.end());
    const std::vector<std::string> both{"1.lit", "2.lit"}, old{"1.lit"};
    EXPECT_EQ(names, c.code == 0 ? both : old);
}

// The failing folder sync is run three times because the way back differs: with the defaults,
// without unnamed temporary files, and with EPERM on keeping the old memo. A folder that cannot be
// opened for the sync (EACCES) still counts as saved, whereas EIO from the sync itself gives 101.
INSTANTIATE_TEST_SUITE_P(
    Cases, MemoSave,
    ::testing::Values(
        MemoFault{"Saved", {}, 0},
        // The new memo is in place before the folder's sync: it is put back.
        MemoFault{"DirectorySync", {.dirSyncErrno = EIO}, 101},
        MemoFault{"DirectorySyncNamedTemp", {.dirSyncErrno = EIO, .tmpfileErrno = EOPNOTSUPP}, 101},
        MemoFault{"DirectorySyncNoHardLinks", {.dirSyncErrno = EIO, .keepErrno = EPERM}, 101},
        MemoFault{"FileSync", {.fileSyncErrno = EIO}, 101},
        MemoFault{"Rename", {.renameErrno = EIO}, 101},
        MemoFault{"StatIo", {.statErrno = EIO}, 101},
        MemoFault{"DirectoryNotReadable", {.dirOpenErrno = EACCES}, 0},
        MemoFault{"Interrupted", {.interrupts = 3}, 0},
        MemoFault{"NoUnnamedTemp", {.tmpfileErrno = EOPNOTSUPP}, 0},
        // Never wider than the memo it replaces.
        MemoFault{"ModeCannotBeSet", {.chmodErrno = EPERM}, 0, 0600}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(MemoDir, SavesIntoAFolderThatMayBeWrittenButNotListed) {
    writeMemo(1, memoLines({"alt"}));
    ::chmod(dir.path().c_str(), 0755);
    // Root may give the folder away and must, because permission bits do not hold root back. For
    // an ordinary user chown may fail, and the folder already belongs to the one running the test.
    ASSERT_TRUE(::chown(memos().c_str(), 65534, 65534) == 0 || ::geteuid() != 0);
    ASSERT_TRUE(::chown(memoFileOf(1).c_str(), 65534, 65534) == 0 || ::geteuid() != 0);
    ::chmod(memos().c_str(), 0300);

    // Mode 0300 allows creating and renaming entries but not listing them. Both ways of making a
    // file are tried: Memo_anlegen passes over the existing 1 and makes 2, then a change replaces
    // 1. The chain stops at the first call that fails.
    EXPECT_EQ(fixture::asOrdinaryUser([this] {
                  std::uint16_t number = 1;
                  memo::MemoZeile z;
                  memo::setLine(z, "neu");
                  return files.Memo_anlegen(number) == 0 && number == 2 &&
                         files.Memo_aendern(1) == 0 && files.schreiben(z) == 0 &&
                         files.Memo_schliessen() == 0;
              }),
              0);
    ::chmod(memos().c_str(), 0700);
    // Read after the folder is back at 0700.
    EXPECT_EQ(fixture::readFile(memoFileOf(1)), memoLine("neu"));
    EXPECT_EQ(fixture::readFile(memoFileOf(2)), "");
}

TEST_F(MemoDir, DeadTemporaryFilesGoOnTheNextSave) {
    writeMemo(1, memoLines({"alt"}));
    std::string dead = storage::tempName(memos());
    const std::string mine = "-" + std::to_string(::getpid()) + "-";
    // A temporary name carries the process number between hyphens. Swapping it makes the file look
    // like one from a process that has ended. rfind takes the last match, since the folder's path
    // could contain the same digits.
    dead.replace(dead.rfind(mine), mine.size(), "-" + std::to_string(fixture::deadProcess()) + "-");
    fixture::writeFile(dead, "left behind");

    ASSERT_EQ(files.Memo_aendern(1), 0);
    EXPECT_EQ(files.Memo_schliessen(), 0);
    EXPECT_FALSE(fileExists(dead));
    // No line was written between opening and closing, so the one old record is replaced by an
    // empty memo.
    EXPECT_EQ(fixture::readFile(memoFileOf(1)), "");
}

}  // namespace
