// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the memo folder of a catalogue from an old DOS or Windows disk, and memo
// files whose names are in capitals.

#include "memo/memo_location.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "memo/memo_folder.h"
#include "memo/memofile.h"
#include "tests/memo/fixture.h"

namespace {

namespace fs = std::filesystem;
using memotest::memoLine;
using memotest::memoLines;

// A catalogue in catalogueDir/ of a temporary folder; the working directory is elsewhere.
class MemoLocation : public ::testing::Test {
  protected:
    // The catalogue lies in kat/ while the test runs in anderswo/, so a relative folder wrongly
    // taken from the working directory shows up as another path. k.lit stays empty: the records
    // come from openedWith().
    void SetUp() override {
        fs::create_directory(dir.path() / "kat");
        fs::create_directory(dir.path() / "anderswo");
        cataloguePath = dir.file("kat/k.lit");
        fixture::writeFile(cataloguePath, "");
        // The working directory belongs to the whole process. TearDown puts it back before dir is
        // destroyed, and later tests start where they expect to.
        old = fs::current_path();
        fs::current_path(dir.path() / "anderswo");
    }
    void TearDown() override { fs::current_path(old); }
    // Without a name there is no trailing slash, which matters because the paths are compared as
    // strings.
    std::string catalogueDir(const std::string& name = {}) const {
        return name.empty() ? dir.file("kat") : dir.file("kat/" + name);
    }
    void folder(const std::string& name) const { fs::create_directory(catalogueDir(name)); }
    // The catalogue as opened from its file, with that memo folder and records of these
    // memo numbers.
    void openedWith(const std::string& stored, std::initializer_list<std::uint16_t> numbers) {
        model::setText(catalogue.memodir, stored);
        // Set by hand, as nothing is read from k.lit; the file's path is what a relative or DOS
        // memo folder is looked up beside.
        catalogue.file = cataloguePath;
        catalogue.flag.filesavedas = true;
        // Duplicates and 0 are appended as given, each as a record of its own.
        for (std::uint16_t n : numbers) {
            auto* r = new model::tlitrec;
            r->nummer = n;
            catalogue.appendRecord(r);
        }
    }

    model::Catalogue catalogue;
    // Built from catalogue, so it must be declared after it; it is then also destroyed first.
    memo::MemoFiles files{catalogue};
    fixture::TempDir dir;
    std::string cataloguePath;
    fs::path old;
};

// One stored folder and what it must resolve to. A found of "=" alone expects the empty string,
// while an empty one would mean the catalogue's own folder.
struct Case {
    const char* name;
    std::string stored;                // as the catalogue file has it ("@" for the temp folder)
    std::vector<std::string> folders;  // made beside the catalogue ("file:" a file)
    std::string found;                 // relative to the catalogue's folder, or "=" + as is
};
// GoogleTest finds this by argument lookup and names the case in its messages instead of dumping
// the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface rather than TestWithParam, because MemoLocation already derives from Test and
// a second Test base would be ambiguous.
class MemoFolder : public MemoLocation, public ::testing::WithParamInterface<Case> {};

TEST_P(MemoFolder, IsLookedForBesideTheCatalogue) {
    const Case& c = GetParam();
    for (const std::string& f : c.folders) {
        // The five characters of "file:" are cut off, so "file:MEMOS" makes a plain file
        // kat/MEMOS.
        if (f.starts_with("file:"))
            fixture::writeFile(catalogueDir(f.substr(5)), "");
        else
            folder(f);
    }
    // The table is built before the temporary folder exists, so its path can only be filled in
    // here. Only the first "@" is replaced.
    auto temp = [&](std::string s) {
        if (const auto at = s.find('@'); at != std::string::npos)
            s.replace(at, 1, dir.path().string());
        return s;
    };
    // "=@/anderswo" becomes the temporary folder's path plus /anderswo, while "MEMOS" becomes the
    // path of kat/MEMOS.
    const std::string expected =
        c.found.starts_with("=") ? temp(c.found.substr(1)) : catalogueDir(c.found);
    EXPECT_EQ(memo::resolveMemoFolder(temp(c.stored), cataloguePath), expected);
}

// Where the stored path doesn't lead to a folder, its last part is sought beside the catalogue in
// any letter case, and the answer has the spelling found on disk. The folder anderswo of the
// absolute cases is the one SetUp makes. The table needs a file system that tells capitals from
// small letters: one case makes both MEMOS and Memos.
INSTANTIATE_TEST_SUITE_P(
    Cases, MemoFolder,
    ::testing::Values(
        Case{"DosPathFindsItsFolderInCapitals", "C:\\KATALOG\\MEMOS", {"MEMOS"}, "MEMOS"},
        Case{"DosPathFindsItsFolderInSmallLetters", "C:\\KATALOG\\MEMOS", {"memos"}, "memos"},
        Case{"DosPathWithATrailingBackslash", "C:\\LIT\\Memos\\", {"MEMOS"}, "MEMOS"},
        Case{"ExactSpellingComesFirst", "C:\\LIT\\Memos", {"MEMOS", "Memos"}, "Memos"},
        Case{"DriveWithoutBackslash", "c:memos", {"Memos"}, "Memos"},
        Case{"BackslashesWithoutDrive", "LIT\\MEMOS", {"memos"}, "memos"},
        Case{"DosPathWithNothingBesideStaysAsStored",
             "C:\\KATALOG\\MEMOS",
             {},
             "=C:\\KATALOG\\MEMOS"},
        Case{"AFileOfThatNameIsNoFolder",
             "C:\\KATALOG\\MEMOS",
             {"file:MEMOS"},
             "=C:\\KATALOG\\MEMOS"},
        Case{"RelativeIsTakenBesideTheCatalogue", "memos", {"memos"}, "memos"},
        Case{"RelativeMissingStaysBesideTheCatalogue", "memos", {}, "memos"},
        Case{"RelativeMissingFindsItsLastPartInAnyCase", "alt/memos", {"MEMOS"}, "MEMOS"},
        Case{"AbsoluteThatExistsIsUsed", "@/anderswo", {"anderswo"}, "=@/anderswo"},
        Case{"AbsoluteThatExistsWinsOverOneBeside", "@/anderswo", {"ANDERSWO"}, "=@/anderswo"},
        Case{"AbsoluteMissingFindsItsLastPart", "/nicht/da/Memos", {"memos"}, "memos"},
        Case{"AbsoluteMissingWithNothingBesideStays", "/nicht/da/memos", {}, "=/nicht/da/memos"},
        Case{"NothingStoredIsNoFolder", "", {"memos"}, "="}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty catalogue path gives no folder to look beside, so the answer is the stored text, even
// though kat/memos exists.
TEST_F(MemoLocation, WithoutACatalogueFileTheStoredFolderStandsAsItIs) {
    folder("memos");
    EXPECT_EQ(memo::resolveMemoFolder("memos", ""), "memos");
    EXPECT_EQ(memo::resolveMemoFolder("C:\\KATALOG\\MEMOS", ""), "C:\\KATALOG\\MEMOS");
}

// Memo 4 is there in both spellings and the one in small letters wins. Memo 5 has no file and gets
// the name a new one would have.
TEST_F(MemoLocation, MemoFilesAreFoundInAnyLetterCase) {
    folder("MEMOS");
    for (const char* name : {"1.LIT", "2.lit", "3.Lit", "4.lit", "4.LIT"})
        fixture::writeFile(catalogueDir("MEMOS/") + name, "");
    const struct {
        std::uint16_t nummer;
        const char* name;
    } cases[] = {{1, "1.LIT"}, {2, "2.lit"}, {3, "3.Lit"}, {4, "4.lit"}, {5, "5.lit"}};
    for (const auto& c : cases)
        EXPECT_EQ(memo::memoFileIn(catalogueDir("MEMOS"), c.nummer),
                  catalogueDir("MEMOS/") + c.name)
            << c.nummer;
}

// The memo operations of program and tool go through what is found, and the stored
// folder stays as it was, so the file still works where it came from.
TEST_F(MemoLocation, MemoOperationsUseTheFolderFoundAndKeepTheStoredOne) {
    // The folder and its files are in capitals, so each operation below works only if it goes
    // through the lookup.
    folder("MEMOS");
    fixture::writeFile(catalogueDir("MEMOS/1.LIT"), memoLines({"Alt", "Text"}));
    fixture::writeFile(catalogueDir("MEMOS/2.LIT"), memoLine("Zwei"));
    // No records are needed, since the memo operations are given their numbers directly.
    openedWith("C:\\KATALOG\\MEMOS", {});

    ASSERT_EQ(files.Memo_oeffnen(1), 0);
    memo::MemoZeile z;
    EXPECT_EQ(files.lesen(z), 0);
    EXPECT_EQ(memo::text(z), "Alt\r\n");
    files.Memo_schliessen();

    // Changing memo 1 writes 1.LIT, not a second file beside it.
    ASSERT_EQ(files.Memo_aendern(1), 0);
    memo::setLine(z, "Neu");
    ASSERT_EQ(files.schreiben(z), 0);
    ASSERT_EQ(files.Memo_schliessen(), 0);
    // The whole file is compared: the old lines "Alt" and "Text" are both gone, not just the first
    // one overwritten.
    EXPECT_EQ(fixture::readFile(catalogueDir("MEMOS/1.LIT")), memoLine("Neu"));

    // A new memo skips the number whose file is there in capitals.
    std::uint16_t counter = 1;
    ASSERT_EQ(files.Memo_anlegen(counter), 0);
    // 1.LIT and 2.LIT take the first two numbers. Had the names been compared exactly, 2 would
    // have seemed free.
    EXPECT_EQ(counter, 3);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(catalogueDir("MEMOS")))
        names.push_back(e.path().filename());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"1.LIT", "2.LIT", "3.lit"}));
    EXPECT_EQ(model::text(catalogue.memodir), "C:\\KATALOG\\MEMOS");
}

// The path already points beside the catalogue before the folder exists, and the folder is then
// made at that same place.
TEST_F(MemoLocation, AMemoFolderMadeForARelativeNameLiesBesideTheCatalogue) {
    openedWith("memos", {});
    EXPECT_EQ(files.memoPath(1), catalogueDir("memos/1.lit"));
    ASSERT_EQ(files.Memodir_anlegen(), 0);
    EXPECT_TRUE(fs::is_directory(catalogueDir("memos")));
    // This is where a plain relative name would have led, anderswo/ being the working directory.
    EXPECT_FALSE(fs::exists(dir.file("anderswo/memos")));
}

// Saving the catalogue as a file in another folder: which memos go along, and where.
struct CarryCase {
    // Each case lays out memos in kat/ and in neu/, then names the file the catalogue is to be
    // saved as and the plan expected for it.
    const char* name;
    std::string stored;                       // the memo folder as stored ("@" the temp folder)
    std::vector<std::string> memos;           // memo files in kat/ (folder/name)
    std::vector<std::string> there;           // files already in neu/ ("name=text")
    std::string newFile;                      // relative to the temp folder
    std::string to;                           // relative to the temp folder, "" for none
    std::vector<std::string> files, clashes;  // names to copy; clashing names in `to`
};
// A second overload, since GoogleTest picks the printer by the type of the parameter.
void PrintTo(const CarryCase& c, std::ostream* os) {
    *os << c.name;
}

class MemoCarry : public MemoLocation, public ::testing::WithParamInterface<CarryCase> {};

TEST_P(MemoCarry, PlansTheMemosTheRecordsNameThatTheNewFileWouldNotFind) {
    const CarryCase& c = GetParam();
    fs::create_directory(dir.path() / "neu");
    for (const std::string& m : c.memos) {
        // The names carry their folder, so "memos/1.lit" first needs kat/memos; an existing folder
        // is no error here.
        fs::create_directories(fs::path(catalogueDir(m)).parent_path());
        // Each memo's text is its own name, so no two are alike and a case can rebuild the same
        // bytes in neu/.
        fixture::writeFile(catalogueDir(m), memoLine("Memo " + m));
    }
    for (const std::string& t : c.there) {
        // Split at the first "=": "memos/1.lit=Memo memos/1.lit" makes neu/memos/1.lit with
        // exactly the bytes of the memo in kat/.
        const auto eq = t.find('=');
        const fs::path p = dir.path() / "neu" / t.substr(0, eq);
        fs::create_directories(p.parent_path());
        fixture::writeFile(p.string(), memoLine(t.substr(eq + 1)));
    }
    std::string stored = c.stored;
    // Here "@" counts only as the first character; "@/kat/memos" becomes an absolute path.
    if (stored.starts_with('@')) stored = dir.path().string() + stored.substr(1);
    // Records name memos 1 to 3 (2 twice) and one has none.
    openedWith(stored, {1, 2, 2, 3, 0});

    const memo::MemoCarry plan = memo::planCarry(files, dir.file(c.newFile));
    // A case with an empty to expects the memos to stay, which the plan shows by naming the same
    // folder twice.
    EXPECT_EQ(plan.to, c.to.empty() ? plan.from : dir.file(c.to));
    // In the first case 1.lit and 3.lit go along: memo 2 has records but no file, and 9.lit has a
    // file but no record.
    EXPECT_EQ(plan.files, c.files);
    // The plan gives clashes as paths, the table as bare names.
    std::vector<std::string> clashes;
    for (const std::string& p : plan.clashes) clashes.push_back(fs::path(p).filename());
    EXPECT_EQ(clashes, c.clashes);
}

// A relative or DOS folder would be looked for beside the new file, so its memos must move along;
// an absolute one is found from anywhere. In the last case memos/2.lit meets a 2.LIT with another
// text: it is left out of the files to copy, and the clash has the spelling used in neu/.
INSTANTIATE_TEST_SUITE_P(
    Cases, MemoCarry,
    ::testing::Values(
        CarryCase{"RelativeFolderGoesAlong",
                  "memos",
                  {"memos/1.lit", "memos/3.lit", "memos/9.lit"},
                  {},
                  "neu/k.lit",
                  "neu/memos",
                  {"1.lit", "3.lit"},
                  {}},
        CarryCase{"DosFolderGoesAlongUnderItsLastName",
                  "C:\\KAT\\MEMOS",
                  {"MEMOS/1.LIT", "MEMOS/2.LIT"},
                  {},
                  "neu/k.lit",
                  "neu/MEMOS",
                  {"1.LIT", "2.LIT"},
                  {}},
        CarryCase{
            "AbsoluteFolderStays", "@/kat/memos", {"memos/1.lit"}, {}, "neu/k.lit", "", {}, {}},
        CarryCase{"SameFolderStays", "memos", {"memos/1.lit"}, {}, "kat/kopie.lit", "", {}, {}},
        CarryCase{"NoMemoFolderNothingToCarry", "memos", {}, {}, "neu/k.lit", "", {}, {}},
        CarryCase{"TheSameMemoThereIsNotCopiedAgain",
                  "memos",
                  {"memos/1.lit", "memos/2.lit"},
                  {"memos/1.lit=Memo memos/1.lit"},
                  "neu/k.lit",
                  "neu/memos",
                  {"2.lit"},
                  {}},
        CarryCase{"AnotherMemoOfTheSameNumberClashes",
                  "memos",
                  {"memos/1.lit", "memos/2.lit"},
                  {"memos/2.LIT=fremd"},
                  "neu/k.lit",
                  "neu/memos",
                  {"1.lit"},
                  {"2.LIT"}}),
    [](const auto& info) { return info.param.name; });

// Carries the same plan twice, first dropping the result and then keeping it.
TEST_F(MemoLocation, CarriedMemosAreCopiedWholeAndGoAgainUnlessKept) {
    folder("memos");
    fixture::writeFile(catalogueDir("memos/1.lit"), memoLines({"Eins", "zwei"}));
    fixture::writeFile(catalogueDir("memos/2.lit"), memoLine("Zwei"));
    openedWith("memos", {1, 2});
    fs::create_directory(dir.path() / "neu");
    const memo::MemoCarry plan = memo::planCarry(files, dir.file("neu/k.lit"));
    {
        // The block matters: made removes what was copied when it goes out of scope, unless keep()
        // was called. The copies are therefore read inside it.
        memo::MadeFiles made(plan.to);
        ASSERT_EQ(memo::carry(plan, made), 0);
        EXPECT_EQ(fixture::readFile(dir.file("neu/memos/1.lit")), memoLines({"Eins", "zwei"}));
        EXPECT_EQ(fixture::readFile(dir.file("neu/memos/2.lit")), memoLine("Zwei"));
    }
    // Not kept (the catalogue could not be saved): the folder made is gone again.
    EXPECT_FALSE(fs::exists(dir.path() / "neu/memos"));
    {
        // The first round has left nothing in neu/, so the plan made before it still holds.
        memo::MadeFiles made(plan.to);
        ASSERT_EQ(memo::carry(plan, made), 0);
        made.keep();
    }
    EXPECT_TRUE(fs::exists(dir.path() / "neu/memos/2.lit"));
    // The memos are copied, not moved: the old catalogue still has its own.
    EXPECT_EQ(fixture::readFile(catalogueDir("memos/1.lit")), memoLines({"Eins", "zwei"}));
}

}  // namespace
