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
#include "platform/recording_dc.h"
#include "platform/scripted_user.h"
#include "resources/ids.h"
#include "tests/memo/fixture.h"
#include "tests/names.h"

namespace {

using namespace platform;
using memotest::zeile;
using memotest::zeilen;
using platform::testing::ScriptedUser;
namespace fs = std::filesystem;

struct App : TApplication {
    App() : TApplication("Quillora") {}
    void InitMainWindow() override {}
};

// The field's text as the program reads it, CR LF between lines.
std::string feld(TDialog& d) {
    std::string buf(200000, '\0');
    buf.resize(static_cast<std::size_t>(
        d.GetDlgItemText(ids::id_memoeingabe, buf.data(), static_cast<int>(buf.size()))));
    return buf;
}

// The texts of a memo file's records, without their CR LF.
std::vector<std::string> texte(const std::string& bytes) {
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
        model::flag = new model::flagrec;
        model::flag->Fileopen = true;
    }
    void TearDown() override {
        MemoDir::TearDown();
        model::reset();
    }
    int bearbeiten() {
        return Application->ExecDialog(std::make_unique<memo::tMemodlg>(nullptr, &eintrag));
    }

    App app;
    ScriptedUser person;
    model::tlitrec eintrag;
};

// ---- loading and storing --------------------------------------------------------------

struct Fall {
    const char* was;
    friend void PrintTo(const Fall& f, std::ostream* os) { *os << f.was; }
    std::uint16_t nummer;
    std::uint16_t zaehler;
    std::optional<std::string> datei;  // memo file nummer before; none: there is none
    const char* meldung;               // shown while loading; nullptr: none
    std::string feld;                  // the field as loaded
    std::string tippen;
    int knopf;
    std::uint16_t nummerDanach;
    std::uint16_t zaehlerDanach;
    std::optional<std::string> dateiDanach;  // memo file nummerDanach; none: must not exist
    bool gespeichert;                        // filesaved afterwards
    const char* okMeldung = nullptr;         // shown on OK, which keeps the editor; Abbruch follows
};

class LoadingAMemo : public Editor, public ::testing::WithParamInterface<Fall> {};

TEST_P(LoadingAMemo, ShowsTheMemoAndOkWritesOneRecordPerLine) {
    const Fall& f = GetParam();
    anlegen();
    if (f.datei) schreibe(f.nummer, *f.datei);
    eintrag.nummer = f.nummer;
    model::flag->MaxMemoZahl = f.zaehler;
    if (f.meldung) person.expectMessage(f.meldung, "FEHLER", MB_OK);
    person.expectDialog("Memo - Eingabe").inspect([&](TDialog& d) { EXPECT_EQ(feld(d), f.feld); });
    if (!f.tippen.empty()) person.type(ids::id_memoeingabe, f.tippen);
    person.press(f.knopf);
    if (f.okMeldung)
        person.expectMessage(f.okMeldung, "Memo", MB_OK | MB_ICONSTOP)
            .inspect([&](TDialog& d) {
                EXPECT_FALSE(d.ended());
                EXPECT_EQ(feld(d), f.tippen);
            })
            .press(ids::id_Cancel);

    EXPECT_EQ(bearbeiten(), f.okMeldung ? ids::id_Cancel : f.knopf);
    EXPECT_EQ(eintrag.nummer, f.nummerDanach);
    EXPECT_EQ(model::flag->MaxMemoZahl, f.zaehlerDanach);
    if (f.dateiDanach)
        EXPECT_EQ(fixture::readFile(pfad(f.nummerDanach)), *f.dateiDanach);
    else
        EXPECT_FALSE(gibt(pfad(f.nummerDanach)));
    EXPECT_EQ(model::flag->filesaved, f.gespeichert);
    EXPECT_FALSE(memo::fMemo.isOpen());
}

const std::string mueller = "M\xFCller";  // Windows-1252
const std::string ohneNul(memo::lineLength, 'x');

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadingAMemo,
    ::testing::Values(
        Fall{"new entry gets number and file, abc is one record",
             0,
             0,
             {},
             nullptr,
             "",
             "abc",
             ids::id_Ok,
             1,
             1,
             zeile("abc"),
             false},
        Fall{"Abbruch keeps the empty file and the number, catalogue unchanged",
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
        Fall{"numbers go on from the counter",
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
        Fall{"reopened shows abc and an empty line, OK stores both", 1, 1, zeile("abc"), nullptr,
             "abc\r\n", "", ids::id_Ok, 1, 1, zeilen({"abc", ""}), false},
        // The caret starts at the top, so the typed letter comes first.
        Fall{"umlauts stay Windows-1252", 1, 1, zeile(mueller), nullptr, mueller + "\r\n", "ä",
             ids::id_Ok, 1, 1, zeilen({"\xE4" + mueller, ""}), false},
        Fall{"removed file: File not found, OK makes it again",
             3,
             5,
             {},
             "File not found",
             "",
             "",
             ids::id_Ok,
             3,
             5,
             zeile(""),
             false},
        Fall{"empty file opens empty without message", 2, 2, "", nullptr, "", "", ids::id_Cancel, 2,
             2, "", true},
        Fall{"a record without NUL shows its 151 bytes and no more", 2, 2, ohneNul + zeile("y"),
             nullptr, ohneNul + "y\r\n", "", ids::id_Cancel, 2, 2, ohneNul + zeile("y"), true},
        // The text typed stays in the editor: OK says that it cannot be stored.
        Fall{"last number handed out: nothing is written, not even 0.lit",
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
    testnames::by(&Fall::was));

// ---- the memo-directory prompt -----------------------------------------------------------

enum class Eingabe { abbruch, verzeichnis, leer };

struct Abfrage {
    const char* was;
    friend void PrintTo(const Abfrage& a, std::ostream* os) { *os << a.was; }
    bool vorhanden;       // the directory exists before
    Eingabe eingabe;      // Abbruch, or OK after typing the directory or nothing
    const char* meldung;  // shown by the editor; nullptr: none
    std::uint16_t nummer;
    std::uint16_t zaehler;
};

class DirectoryPrompt : public Editor, public ::testing::WithParamInterface<Abfrage> {};

TEST_P(DirectoryPrompt, AsksFirstWhenTheCatalogueHasNoMemoDirectory) {
    const Abfrage& a = GetParam();
    if (a.vorhanden) anlegen();
    setMemodir("");
    const std::string eingabe = a.eingabe == Eingabe::verzeichnis ? memos() : "";
    person.expectDialog("MEMODIR").inspect([](TDialog& d) {
        char buf[64];
        EXPECT_EQ(d.GetDlgItemText(ids::id_memodir, buf, sizeof buf), 0);
    });
    if (a.eingabe == Eingabe::abbruch) {
        person.press(ids::id_Cancel);
    } else {
        person.type(ids::id_memodir, eingabe).press(ids::id_Ok);
        if (a.meldung) person.expectMessage(a.meldung, "FEHLER", MB_OK);
        person.expectDialog("Memo - Eingabe")
            .inspect([](TDialog& d) { EXPECT_EQ(feld(d), ""); })
            .press(ids::id_Cancel);
    }
    EXPECT_EQ(bearbeiten(), ids::id_Cancel);
    EXPECT_EQ(model::text(model::memodir), eingabe);
    EXPECT_EQ(fs::is_directory(memos()), a.vorhanden || !eingabe.empty());
    EXPECT_EQ(eintrag.nummer, a.nummer);
    EXPECT_EQ(model::flag->MaxMemoZahl, a.zaehler);
    EXPECT_EQ(gibt(pfad(1)), a.nummer == 1);
    if (a.nummer == 1) {
        EXPECT_EQ(fs::file_size(pfad(1)), 0u);
    }
    EXPECT_FALSE(gibt("/1.lit"));
    EXPECT_TRUE(model::flag->filesaved);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DirectoryPrompt,
    ::testing::Values(
        Abfrage{"Abbruch closes both, nothing is made", false, Eingabe::abbruch, nullptr, 0, 0},
        Abfrage{"OK makes the directory and 1.lit in it", false, Eingabe::verzeichnis, nullptr, 1,
                1},
        Abfrage{"an existing directory is no fault", true, Eingabe::verzeichnis, nullptr, 1, 1},
        // No memo file goes into the root of the file system; the prompt comes again.
        Abfrage{"an empty field leaves no directory", false, Eingabe::leer, "Path not found", 0,
                1}),
    testnames::by(&Abfrage::was));

// ---- lines longer than the field or a record -------------------------------------------

long zeilenImFeld(TDialog& d) {
    return d.SendDlgItemMessage(ids::id_memoeingabe, EM_GETLINECOUNT, 0, 0);
}

TEST_F(Editor, ALineWiderThanTheFieldIsStoredAsSeveralRecords) {
    std::string absatz;
    for (int i = 0; i < 30; ++i) absatz += "Wort" + std::to_string(i) + " ";
    eintrag.nummer = 1;
    schreibe(1, "");
    person.expectDialog("Memo - Eingabe").type(ids::id_memoeingabe, absatz).press(ids::id_Ok);
    bearbeiten();
    const std::vector<std::string> gespeichert = texte(fixture::readFile(pfad(1)));
    ASSERT_GE(gespeichert.size(), 2u);
    std::string zusammen;
    for (const auto& t : gespeichert) zusammen += t;
    EXPECT_EQ(zusammen, absatz);

    // Each comes back as a line of its own, and the empty one after the last.
    person.expectDialog("Memo - Eingabe")
        .inspect([&](TDialog& d) {
            EXPECT_EQ(zeilenImFeld(d), static_cast<long>(gespeichert.size()) + 1);
        })
        .press(ids::id_Cancel);
    bearbeiten();
}

TEST_F(Editor, ADisplayLineOfMoreThan148CharactersGoesOnInTheNextRecord) {
    eintrag.nummer = 1;
    schreibe(1, "");
    person.expectDialog("Memo - Eingabe")
        .inspect([](TDialog& d) {
            // A field wide enough for 400 characters on one display line.
            d.control(ids::id_memoeingabe)->resize(40000, 200);
            QApplication::processEvents();
            d.SetDlgItemText(ids::id_memoeingabe, std::string(400, 'x'));
            ASSERT_EQ(zeilenImFeld(d), 1);
        })
        .press(ids::id_Ok);
    bearbeiten();
    const std::string bytes = fixture::readFile(pfad(1));
    EXPECT_EQ(bytes.size(), 3 * memo::lineLength);
    EXPECT_EQ(texte(bytes), (std::vector<std::string>{std::string(148, 'x'), std::string(148, 'x'),
                                                      std::string(104, 'x')}));
}

TEST_F(Editor, AMemoLongerThanTheFieldTakesLoadsWholeLinesAndSaysSo) {
    // 150 characters a line with its CR LF: 436 lines fit into 65,534.
    const std::vector<std::string> lang(440, std::string(148, 'z'));
    const std::string bytes = zeilen(lang);
    eintrag.nummer = 1;
    schreibe(1, bytes);
    person
        .expectMessage(
            "Das Memo ist zu lang und wird nur zum Teil angezeigt. OK speichert nur den "
            "angezeigten Teil, Abbruch lässt das Memo unverändert.",
            "Memo", MB_OK)
        .expectDialog("Memo - Eingabe")
        .inspect([](TDialog& d) { EXPECT_EQ(feld(d).size(), 436u * 150u); })
        .press(ids::id_Cancel);
    bearbeiten();
    EXPECT_EQ(fixture::readFile(pfad(1)), bytes);
}

}  // namespace

namespace {

// A memo that cannot be stored is said so; the editor stays open with the text and the
// previous memo file is left as it was.
TEST_F(Editor, AMemoThatCannotBeStoredIsReportedAndKept) {
    const std::string alt = memotest::zeilen({"altes Memo"});
    eintrag.nummer = 1;
    schreibe(1, alt);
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
    model::flag->filesaved = true;
    EXPECT_EQ(bearbeiten(), 2);
    EXPECT_EQ(fixture::readFile(pfad(1)), alt);
    EXPECT_TRUE(model::flag->filesaved);
}

}  // namespace

namespace {

// A memo file that is there but cannot be read whole is shown read-only, and whatever
// is pressed the file stays byte for byte and the catalogue unchanged.
struct Unlesbar {
    const char* name;
    storage::Faults fehler;  // in force while the editor loads
    const char* meldung;
    std::string feld;  // what is shown
};

class UnreadableMemo : public Editor, public ::testing::WithParamInterface<Unlesbar> {};

TEST_P(UnreadableMemo, IsShownReadOnlyAndNeverOverwritten) {
    const Unlesbar& u = GetParam();
    const std::string alt = memotest::zeilen({"erste", "zweite", "dritte"});
    eintrag.nummer = 1;
    schreibe(1, alt);
    model::flag->filesaved = true;
    person.expectMessage(u.meldung, "FEHLER", MB_OK)
        .expectMessage(
            "Das Memo konnte nicht vollständig gelesen werden. Es wird nur angezeigt "
            "und nicht gespeichert, damit die Memodatei unverändert bleibt.",
            "Memo", MB_OK)
        .expectDialog("Memo - Eingabe")
        .inspect([&](TDialog& d) {
            storage::faults() = storage::Faults{};
            EXPECT_EQ(feld(d), u.feld);
        })
        .type(ids::id_memoeingabe, "neu")
        .inspect([&](TDialog& d) { EXPECT_EQ(feld(d), u.feld); })
        .press(ids::id_Ok);
    storage::faults() = u.fehler;
    bearbeiten();
    storage::faults() = storage::Faults{};
    EXPECT_EQ(fixture::readFile(pfad(1)), alt);
    EXPECT_TRUE(model::flag->filesaved);
    EXPECT_EQ(eintrag.nummer, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableMemo,
    ::testing::Values(Unlesbar{"OpenRefused", storage::Faults{.openErrno = EACCES},
                               "File access denided", ""},
                      Unlesbar{"ReadFailsPartWay", storage::Faults{.failReadAt = 2},
                               "Disk read error", "erste\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The prompt takes no more than is kept, so no cut path is ever created.
TEST_F(Editor, TheMemoFolderPromptTakesAtMost50Characters) {
    setMemodir("");
    const std::string lang = dir.file(std::string(70, 'v'));
    int genommen = -1;
    person.expectDialog("MEMODIR")
        .type(ids::id_memodir, lang)
        .inspect([&](TDialog& d) {
            char buf[100];
            genommen = d.GetDlgItemText(ids::id_memodir, buf, sizeof buf);
        })
        .press(ids::id_Cancel);
    bearbeiten();
    EXPECT_EQ(genommen, memo::maxMemoDirInput);
}

}  // namespace
