// SPDX-License-Identifier: GPL-3.0-or-later
// The memo editor and the memo-directory prompt on real widgets, played by a
// scripted person.

#include "memo/memodlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>

#include "memo/memodirdlg.h"
#include "memo/memofile.h"
#include "platform/testing/recording_dc.h"
#include "platform/testing/scripted_user.h"
#include "resources/ids.h"
#include "storage/testing/faults.h"
#include "tests/memo/fixture.h"
#include "tests/names.h"

namespace {

using namespace platform;
using memotest::memoLine;
using memotest::memoLines;
using platform::testing::ScriptedUser;
namespace fs = std::filesystem;

struct App : TApplication {
    App() : TApplication("Quillora") {}
    void InitMainWindow() override {}
};

// The field's text as the program reads it, CR LF between lines.
std::string fieldText(TDialog& d) {
    std::string buf(200000, '\0');
    buf.resize(static_cast<std::size_t>(
        d.GetDlgItemText(ids::id_memoeingabe, buf.data(), static_cast<int>(buf.size()))));
    return buf;
}

// The texts of a memo file's records, without their CR LF.
std::vector<std::string> lineTexts(const std::string& bytes) {
    std::vector<std::string> t;
    for (std::size_t i = 0; i + memo::lineLength <= bytes.size(); i += memo::lineLength) {
        memo::MemoZeile z;
        bytes.copy(z.data(), z.size(), i);
        std::string s(memo::text(z));
        EXPECT_TRUE(s.ends_with("\r\n")) << s;
        s.resize(s.size() - 2);
        t.push_back(s);
    }
    return t;
}

// An open catalogue whose memo directory is given, and one entry.
class Editor : public memotest::MemoDir {
  protected:
    void SetUp() override {
        platform::testing::ensureQtApp();
        MemoDir::SetUp();
        catalogue.flag.Fileopen = true;
    }
    int edit() {
        return Application->ExecDialog(std::make_unique<memo::tMemodlg>(nullptr, files, &eintrag));
    }

    App app;
    ScriptedUser person;
    model::tlitrec eintrag;
};

// ---- loading and storing --------------------------------------------------------------

struct Case {
    const char* what;
    friend void PrintTo(const Case& f, std::ostream* os) { *os << f.what; }
    std::uint16_t nummer;
    std::uint16_t counter;
    std::optional<std::string> datei;  // memo file nummer before; none: there is none
    const char* message;               // shown while loading; nullptr: none
    std::string fieldText;             // the field as loaded
    std::string typed;
    int button;
    std::uint16_t numberAfter;
    std::uint16_t counterAfter;
    std::optional<std::string> fileAfter;  // memo file nummerDanach; none: must not exist
    bool saved;                            // filesaved afterwards
    const char* okMessage = nullptr;       // shown on OK, which keeps the editor; Abbruch follows
};

class LoadingAMemo : public Editor, public ::testing::WithParamInterface<Case> {};

TEST_P(LoadingAMemo, ShowsTheMemoAndOkWritesOneRecordPerLine) {
    const Case& f = GetParam();
    makeDir();
    if (f.datei) writeMemo(f.nummer, *f.datei);
    eintrag.nummer = f.nummer;
    catalogue.flag.MaxMemoZahl = f.counter;
    if (f.message) person.expectMessage(f.message, "FEHLER", MB_OK);
    person.expectDialog("Memo - Eingabe").inspect([&](TDialog& d) {
        EXPECT_EQ(fieldText(d), f.fieldText);
    });
    if (!f.typed.empty()) person.type(ids::id_memoeingabe, f.typed);
    person.press(f.button);
    if (f.okMessage)
        person.expectMessage(f.okMessage, "Memo", MB_OK | MB_ICONSTOP)
            .inspect([&](TDialog& d) {
                EXPECT_FALSE(d.ended());
                EXPECT_EQ(fieldText(d), f.typed);
            })
            .press(ids::id_Cancel);

    EXPECT_EQ(edit(), f.okMessage ? ids::id_Cancel : f.button);
    EXPECT_EQ(eintrag.nummer, f.numberAfter);
    EXPECT_EQ(catalogue.flag.MaxMemoZahl, f.counterAfter);
    if (f.fileAfter)
        EXPECT_EQ(fixture::readFile(memoFileOf(f.numberAfter)), *f.fileAfter);
    else
        EXPECT_FALSE(fileExists(memoFileOf(f.numberAfter)));
    EXPECT_EQ(catalogue.flag.filesaved, f.saved);
    EXPECT_FALSE(files.fMemo.isOpen());
}

const std::string mueller = "M\xFCller";  // Windows-1252
const std::string wide(memo::maxLineText, 'w');

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadingAMemo,
    ::testing::Values(
        Case{"new entry gets number and file, abc is one record",
             0,
             0,
             {},
             nullptr,
             "",
             "abc",
             ids::id_Ok,
             1,
             1,
             memoLine("abc"),
             false},
        Case{"Abbruch keeps the empty file and the number, catalogue unchanged",
             0,
             0,
             {},
             nullptr,
             "",
             "abc",
             ids::id_Cancel,
             1,
             1,
             "",
             true},
        Case{"numbers go on from the counter",
             0,
             9,
             {},
             nullptr,
             "",
             "",
             ids::id_Cancel,
             10,
             10,
             "",
             true},
        // The last line break is the record's own: no empty line follows the text.
        Case{"reopened shows abc alone, OK stores the same record", 1, 1, memoLine("abc"), nullptr,
             "abc", "", ids::id_Ok, 1, 1, memoLine("abc"), false},
        Case{"an empty last line stays one", 1, 1, memoLines({"abc", ""}), nullptr, "abc\r\n", "",
             ids::id_Ok, 1, 1, memoLines({"abc", ""}), false},
        // Unchanged, a line wider than the field keeps its one record.
        Case{"an unchanged wide line stays one record", 1, 1, memoLine(wide), nullptr, wide, "",
             ids::id_Ok, 1, 1, memoLine(wide), false},
        Case{"a new memo left empty stays without records",
             0,
             0,
             {},
             nullptr,
             "",
             "",
             ids::id_Ok,
             1,
             1,
             "",
             false},
        // The caret starts at the top, so the typed letter comes first.
        Case{"umlauts stay Windows-1252", 1, 1, memoLine(mueller), nullptr, mueller, "ä",
             ids::id_Ok, 1, 1, memoLine("\xE4" + mueller), false},
        Case{"removed file: File not found, OK makes it again",
             3,
             5,
             {},
             "File not found",
             "",
             "",
             ids::id_Ok,
             3,
             5,
             memoLine(""),
             false},
        Case{"empty file opens empty without message", 2, 2, "", nullptr, "", "", ids::id_Cancel, 2,
             2, "", true},
        // The text typed stays in the editor: OK says that it cannot be stored.
        Case{"last number handed out: nothing is written, not even 0.lit",
             0,
             65535,
             {},
             "no more files",
             "",
             "x",
             ids::id_Ok,
             0,
             65535,
             {},
             true,
             "Das Memo kann nicht gespeichert werden, da keine Memodatei angelegt werden konnte. "
             "Der Text bleibt erhalten, bis Sie Abbruch wählen."}),
    testnames::by(&Case::what));

// ---- the memo-directory prompt -----------------------------------------------------------

enum class PromptAnswer { cancelled, directory, blank };

struct PromptCase {
    const char* what;
    friend void PrintTo(const PromptCase& a, std::ostream* os) { *os << a.what; }
    bool present;         // the directory exists before
    PromptAnswer input;   // Abbruch, or OK after typing the directory or nothing
    const char* message;  // shown by the editor; nullptr: none
    std::uint16_t nummer;
    std::uint16_t counter;
};

class DirectoryPrompt : public Editor, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(DirectoryPrompt, AsksFirstWhenTheCatalogueHasNoMemoDirectory) {
    const PromptCase& a = GetParam();
    if (a.present) makeDir();
    setMemodir("");
    const std::string input = a.input == PromptAnswer::directory ? memos() : "";
    person.expectDialog("MEMODIR").inspect([](TDialog& d) {
        char buf[64];
        EXPECT_EQ(d.GetDlgItemText(ids::id_memodir, buf, sizeof buf), 0);
    });
    if (a.input == PromptAnswer::cancelled) {
        person.press(ids::id_Cancel);
    } else {
        person.type(ids::id_memodir, input).press(ids::id_Ok);
        if (a.message) person.expectMessage(a.message, "FEHLER", MB_OK);
        person.expectDialog("Memo - Eingabe")
            .inspect([](TDialog& d) { EXPECT_EQ(fieldText(d), ""); })
            .press(ids::id_Cancel);
    }
    EXPECT_EQ(edit(), ids::id_Cancel);
    EXPECT_EQ(model::text(catalogue.memodir), input);
    EXPECT_EQ(fs::is_directory(memos()), a.present || !input.empty());
    EXPECT_EQ(eintrag.nummer, a.nummer);
    EXPECT_EQ(catalogue.flag.MaxMemoZahl, a.counter);
    EXPECT_EQ(fileExists(memoFileOf(1)), a.nummer == 1);
    if (a.nummer == 1) {
        EXPECT_EQ(fs::file_size(memoFileOf(1)), 0u);
    }
    EXPECT_FALSE(fileExists("/1.lit"));
    EXPECT_TRUE(catalogue.flag.filesaved);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DirectoryPrompt,
    ::testing::Values(PromptCase{"Abbruch closes both, nothing is made", false,
                                 PromptAnswer::cancelled, nullptr, 0, 0},
                      PromptCase{"OK makes the directory and 1.lit in it", false,
                                 PromptAnswer::directory, nullptr, 1, 1},
                      PromptCase{"an existing directory is no fault", true, PromptAnswer::directory,
                                 nullptr, 1, 1},
                      // No memo file goes into the root of the file system; the prompt comes again.
                      PromptCase{"an empty field leaves no directory", false, PromptAnswer::blank,
                                 "Path not found", 0, 1}),
    testnames::by(&PromptCase::what));

// ---- lines longer than the field or a record -------------------------------------------

long linesInField(TDialog& d) {
    return d.SendDlgItemMessage(ids::id_memoeingabe, EM_GETLINECOUNT, 0, 0);
}

TEST_F(Editor, ALineWiderThanTheFieldIsStoredAsSeveralRecords) {
    std::string paragraph;
    for (int i = 0; i < 30; ++i) paragraph += "Wort" + std::to_string(i) + " ";
    eintrag.nummer = 1;
    writeMemo(1, "");
    person.expectDialog("Memo - Eingabe").type(ids::id_memoeingabe, paragraph).press(ids::id_Ok);
    edit();
    const std::vector<std::string> saved = lineTexts(fixture::readFile(memoFileOf(1)));
    ASSERT_GE(saved.size(), 2u);
    std::string together;
    for (const auto& t : saved) together += t;
    EXPECT_EQ(together, paragraph);

    // Each comes back as a line of its own.
    person.expectDialog("Memo - Eingabe")
        .inspect([&](TDialog& d) { EXPECT_EQ(linesInField(d), static_cast<long>(saved.size())); })
        .press(ids::id_Cancel);
    edit();
}

TEST_F(Editor, ADisplayLineOfMoreThan148CharactersGoesOnInTheNextRecord) {
    eintrag.nummer = 1;
    writeMemo(1, "");
    person.expectDialog("Memo - Eingabe")
        .inspect([](TDialog& d) {
            // A field wide enough for 400 characters on one display line.
            d.control(ids::id_memoeingabe)->resize(40000, 200);
            QApplication::processEvents();
            d.SetDlgItemText(ids::id_memoeingabe, std::string(400, 'x'));
            ASSERT_EQ(linesInField(d), 1);
        })
        .press(ids::id_Ok);
    edit();
    const std::string bytes = fixture::readFile(memoFileOf(1));
    EXPECT_EQ(bytes.size(), 3 * memo::lineLength);
    EXPECT_EQ(lineTexts(bytes),
              (std::vector<std::string>{std::string(148, 'x'), std::string(148, 'x'),
                                        std::string(104, 'x')}));
}

TEST_F(Editor, AMemoLongerThanTheFieldTakesLoadsWholeLinesAndSaysSo) {
    // 150 characters a line with its CR LF: 436 lines fit into 65,534.
    const std::vector<std::string> lang(440, std::string(148, 'z'));
    const std::string bytes = memoLines(lang);
    eintrag.nummer = 1;
    writeMemo(1, bytes);
    person
        .expectMessage(
            "Das Memo ist zu lang und wird nur zum Teil angezeigt. OK speichert nur den "
            "angezeigten Teil, Abbruch lässt das Memo unverändert.",
            "Memo", MB_OK)
        .expectDialog("Memo - Eingabe")
        .inspect([](TDialog& d) { EXPECT_EQ(fieldText(d).size(), 436u * 150u - 2); })
        .press(ids::id_Cancel);
    edit();
    EXPECT_EQ(fixture::readFile(memoFileOf(1)), bytes);

    // OK keeps the lines shown, each the record it was.
    person.expectMessage(
        "Das Memo ist zu lang und wird nur zum Teil angezeigt. OK speichert nur den "
        "angezeigten Teil, Abbruch lässt das Memo unverändert.",
        "Memo", MB_OK);
    person.expectDialog("Memo - Eingabe").press(ids::id_Ok);
    edit();
    EXPECT_EQ(fixture::readFile(memoFileOf(1)), memoLines({lang.begin(), lang.begin() + 436}));
}

}  // namespace

namespace {

// A memo that cannot be stored is said so; the editor stays open with the text and the
// previous memo file is left as it was.
TEST_F(Editor, AMemoThatCannotBeStoredIsReportedAndKept) {
    const std::string old = memotest::memoLines({"altes Memo"});
    eintrag.nummer = 1;
    writeMemo(1, old);
    person.expectDialog("Memo - Eingabe")
        .type(ids::id_memoeingabe, "neu")
        .inspect([&](TDialog&) { storage::faults() = storage::Faults{.failWriteAt = 1}; })
        .press(ids::id_Ok)
        .expectMessage("Disk write error", "FEHLER", platform::MB_OK)
        .inspect([&](TDialog& d) {
            storage::faults() = storage::Faults{};
            EXPECT_FALSE(d.ended());
        })
        .press(ids::id_Cancel);
    catalogue.flag.filesaved = true;
    EXPECT_EQ(edit(), 2);
    EXPECT_EQ(fixture::readFile(memoFileOf(1)), old);
    EXPECT_TRUE(catalogue.flag.filesaved);
}

}  // namespace

namespace {

// A memo file that is there but cannot be read whole, and a file that is no memo, is
// shown read-only and says so; whatever is pressed the file stays byte for byte and the
// catalogue unchanged.
struct ReadOnlyCase {
    const char* name;
    friend void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }
    std::string file;
    storage::Faults error;                 // in force while the editor loads
    const char* message;                   // shown before the notice; nullptr: none
    std::optional<std::string> fieldText;  // what is shown; none: not looked at
};

const std::string threeLines = memotest::memoLines({"erste", "zweite", "dritte"});
const std::string withoutNul(memo::lineLength, 'x');

std::string binary(std::size_t n) {
    std::string b;
    for (std::size_t i = 0; i < n; ++i) b.push_back(static_cast<char>((i * 37 + 11) % 256));
    return b;
}

class ReadOnlyMemo : public Editor, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyMemo, IsShownReadOnlyAndNeverOverwritten) {
    const ReadOnlyCase& u = GetParam();
    eintrag.nummer = 1;
    writeMemo(1, u.file);
    catalogue.flag.filesaved = true;
    if (u.message) person.expectMessage(u.message, "FEHLER", MB_OK);
    person
        .expectMessage(
            "Das Memo konnte nicht vollständig gelesen werden. Es wird nur angezeigt "
            "und nicht gespeichert, damit die Memodatei unverändert bleibt.",
            "Memo", MB_OK)
        .expectDialog("Memo - Eingabe (schreibgeschützt)")
        .inspect([&](TDialog& d) {
            storage::faults() = storage::Faults{};
            EXPECT_EQ(d.caption(), "Memo - Eingabe (schreibgesch\xFCtzt)");
            if (u.fieldText) {
                EXPECT_EQ(fieldText(d), *u.fieldText);
            }
        })
        .type(ids::id_memoeingabe, "neu")
        .inspect([&](TDialog& d) {
            if (u.fieldText) {
                EXPECT_EQ(fieldText(d), *u.fieldText);
            }
        })
        .press(ids::id_Ok);
    storage::faults() = u.error;
    EXPECT_EQ(edit(), ids::id_Cancel);
    storage::faults() = storage::Faults{};
    EXPECT_EQ(fixture::readFile(memoFileOf(1)), u.file);
    EXPECT_TRUE(catalogue.flag.filesaved);
    EXPECT_EQ(eintrag.nummer, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOnlyMemo,
    ::testing::Values(
        ReadOnlyCase{"OpenRefused", threeLines, storage::Faults{.openErrno = EACCES},
                     "File access denided", ""},
        ReadOnlyCase{"ReadFailsPartWay", threeLines,
                     storage::Faults{.failReadAt = 2, .recordSize = memo::lineLength},
                     "Disk read error", "erste\r\n"},
        ReadOnlyCase{"SizeNotWholeRecords", memoLine("abc") + "xyz", {}, nullptr, "abc\r\nxyz"},
        ReadOnlyCase{"RecordWithoutNul", withoutNul + memoLine("y"), {}, nullptr, withoutNul + "y"},
        ReadOnlyCase{"BinaryFile", binary(5000), {}, nullptr, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The prompt takes no more than is kept, so no cut path is ever created.
TEST_F(Editor, TheMemoFolderPromptTakesAtMost50Characters) {
    setMemodir("");
    const std::string lang = dir.file(std::string(70, 'v'));
    int taken = -1;
    person.expectDialog("MEMODIR")
        .type(ids::id_memodir, lang)
        .inspect([&](TDialog& d) {
            char buf[100];
            taken = d.GetDlgItemText(ids::id_memodir, buf, sizeof buf);
        })
        .press(ids::id_Cancel);
    edit();
    EXPECT_EQ(taken, memo::maxMemoDirInput);
}

}  // namespace
