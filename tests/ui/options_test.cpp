#include <gtest/gtest.h>

#include <QLineEdit>
#include <optional>
#include <string>

#include "platform/scripted_user.h"
#include "resources/ids.h"
#include "storage/password.h"
#include "tests/names.h"
#include "tests/ui/passwort.h"
#include "tests/ui/program.h"
#include "ui/optionsdlg.h"

using namespace platform;
using platform::testing::ScriptedUser;
using ui::tOptionsDlg;
using uitest::klartext;
using uitest::verschluesselt;

namespace {

// Behind the scrambled text and its NUL a buffer holds only NULs and mask bytes,
// nothing of an older, longer password in plain form.
bool nurMaskeDahinter(const model::Titelarray& b, std::size_t laenge) {
    for (std::size_t i = laenge + 1; i < b.size(); ++i)
        if (b[i] != '\0' && static_cast<unsigned char>(b[i]) != storage::passwordMask())
            return false;
    return true;
}

const std::string k50(50, 'm');
const std::string k60(60, 'm');

struct Fall {
    const char* was;
    friend void PrintTo(const Fall& f, std::ostream* os) { *os << f.was; }
    std::optional<std::string> memodir;   // typed into 150 after clearing it; none: untouched
    std::optional<std::string> passwort;  // typed into 151 after clearing it; none: untouched
    int knopf;                            // the button that ends the dialog
    std::string memodirDanach;
    std::string passwortDanach;
};

class OptionsDialog : public ::testing::TestWithParam<Fall> {
  protected:
    void TearDown() override { model::memodir.fill('\0'); }
};

// Before: memo directory /home/leser/memos, password "geheimnis".
TEST_P(OptionsDialog, SetsDirectoryAndPassword) {
    const Fall& f = GetParam();
    model::setText(model::memodir, "/home/leser/memos");
    model::Titelarray puffer = verschluesselt("geheimnis");
    ScriptedUser person;
    person.expectDialog("Optionen");
    if (f.memodir) person.clear(ids::id_Memoverzeichnis).type(ids::id_Memoverzeichnis, *f.memodir);
    if (f.passwort)
        person.clear(ids::id_Passwort_Aendern).type(ids::id_Passwort_Aendern, *f.passwort);
    person.press(f.knopf);
    tOptionsDlg dlg(nullptr, &puffer);
    EXPECT_EQ(dlg.Execute(), f.knopf);
    EXPECT_TRUE(person.done());
    EXPECT_EQ(model::text(model::memodir), f.memodirDanach);
    EXPECT_EQ(klartext(puffer), f.passwortDanach);
    EXPECT_TRUE(nurMaskeDahinter(puffer, f.passwortDanach.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsDialog,
    ::testing::Values(
        Fall{"OK without changes keeps both", {}, {}, ids::id_Ok, "/home/leser/memos", "geheimnis"},
        Fall{"OK takes both", "/srv/memo", "neu", ids::id_Ok, "/srv/memo", "neu"},
        Fall{"empty texts are accepted", "", "", ids::id_Ok, "", ""},
        Fall{"60 characters of memo directory can be typed, 50 are taken",
             k60,
             {},
             ids::id_Ok,
             k50,
             "geheimnis"},
        Fall{"the password field takes 50 characters, as the password dialog does",
             {},
             k60,
             ids::id_Ok,
             "/home/leser/memos",
             k50},
        Fall{"umlauts in both", "/home/jürgen/Bücher", "ärger", ids::id_Ok,
             "/home/j\xFCrgen/B\xFC"
             "cher",
             "\xE4rger"},
        Fall{"Abbruch after editing both changes neither", "/anders", "anders", ids::id_Cancel,
             "/home/leser/memos", "geheimnis"}),
    testnames::by(&Fall::was));

// A directory from the file that fills the field to its last byte survives an OK that
// did not touch it.
TEST(OptionsDialogDirectory, AFullStoredDirectoryLeftAloneStaysWhole) {
    const std::string voll = "/" + std::string(50, 'd');  // 51 characters
    model::setText(model::memodir, voll);
    model::Titelarray puffer = verschluesselt("x");
    ScriptedUser person;
    person.expectDialog("Optionen").press(ids::id_Ok);
    tOptionsDlg dlg(nullptr, &puffer);
    EXPECT_EQ(dlg.Execute(), ids::id_Ok);
    EXPECT_EQ(model::text(model::memodir), voll);
    model::memodir.fill('\0');
}

TEST(OptionsDialogEcho, TheCurrentPasswordShowsOnlyAsStars) {
    model::Titelarray puffer = verschluesselt("geheimnis");
    ScriptedUser person;
    person.expectDialog("OPTION")
        .inspect([&](TDialog& d) {
            auto* e = qobject_cast<QLineEdit*>(d.control(ids::id_Passwort_Aendern));
            ASSERT_TRUE(e);
            EXPECT_EQ(e->echoMode(), QLineEdit::Password);
            EXPECT_EQ(e->displayText(), QString(9, QChar('*')));
        })
        .type(ids::id_Passwort_Aendern, "x")
        .inspect([&](TDialog& d) {
            auto* e = qobject_cast<QLineEdit*>(d.control(ids::id_Passwort_Aendern));
            EXPECT_EQ(e->displayText(), QString(10, QChar('*')));
        })
        .press(ids::id_Cancel);
    tOptionsDlg dlg(nullptr, &puffer);
    dlg.Execute();
    EXPECT_EQ(klartext(puffer), "geheimnis");
}

TEST(OptionsDialogBuffer, IsScrambledAgainWhenTheDialogNeverRan) {
    model::Titelarray puffer = verschluesselt("geheimnis");
    { tOptionsDlg dlg(nullptr, &puffer); }
    EXPECT_EQ(klartext(puffer), "geheimnis");
}

}  // namespace

namespace uitest {
namespace {

// OK in the options dialog counts as a change only when it changed something; a
// change then makes closing ask, as any other change does.
struct OptionenFall {
    const char* name;
    std::optional<std::string> memodir;   // typed after clearing the field; none: untouched
    std::optional<std::string> passwort;  // the same for the password
    bool fragt;                           // closing asks whether to save
};

class OptionsThenClosing : public Program, public ::testing::WithParamInterface<OptionenFall> {};

TEST_P(OptionsThenClosing, AskOnClosingOnlyWhenSomethingChanged) {
    const OptionenFall& f = GetParam();
    const std::string pfad = katalog("b.lit", "alt", {buch("A", "B")});
    const std::string vorher = fixture::readFile(pfad);
    oeffnen(pfad, "alt");
    ASSERT_NE(fenster(), nullptr);
    model::setText(model::memodir, "/tmp/memos");
    person.expectDialog("Optionen");
    if (f.memodir) person.clear(ids::id_Memoverzeichnis).type(ids::id_Memoverzeichnis, *f.memodir);
    if (f.passwort)
        person.clear(ids::id_Passwort_Aendern).type(ids::id_Passwort_Aendern, *f.passwort);
    person.press(ids::id_Ok);
    befehl(ids::cm_options);
    EXPECT_EQ(model::flag->filesaved, !f.fragt);
    if (f.fragt)
        person
            .expectMessage("Änderungen abspeichern ?", "Beenden ? ",
                           MB_YESNOCANCEL | MB_ICONQUESTION)
            .answer(IDNO);
    fenster()->CloseWindow();  // an unexpected question fails the script
    EXPECT_EQ(fenster(), nullptr);
    EXPECT_EQ(fixture::readFile(pfad), vorher);
}

INSTANTIATE_TEST_SUITE_P(Cases, OptionsThenClosing,
                         ::testing::Values(OptionenFall{"NothingChanged", {}, {}, false},
                                           OptionenFall{"SameTextsRetyped", "/tmp/memos", "alt",
                                                        false},
                                           OptionenFall{"NewMemoFolder", "/srv/memos", {}, true},
                                           OptionenFall{"NewPassword", {}, "neu", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A password that fills the stored field (51 characters, one more than can be set)
// opens the catalogue, and OK in Optionen without a change keeps it whole.
TEST_F(Program, AStoredPasswordOf51CharactersOpensAndStaysWhole) {
    const std::string lang(51, 'p');
    const std::string pfad = katalog("b.lit", lang, {buch("A", "B")});
    oeffnen(pfad, lang);
    ASSERT_NE(fenster(), nullptr);
    person.expectDialog("Optionen").press(ids::id_Ok);
    befehl(ids::cm_options);
    EXPECT_EQ(klartext(*fenster()->pPasswort), lang);
    EXPECT_TRUE(model::flag->filesaved);
    befehl(ids::cm_save);
    fenster()->CloseWindow();
    oeffnen(pfad, lang);
    EXPECT_NE(fenster(), nullptr);
}

TEST_F(Program, OptionsTakeEffectWithTheNextSave) {
    const std::string pfad = katalog("b.lit", "alt", {buch("A", "B")});
    oeffnen(pfad, "alt");
    person.expectDialog("Optionen")
        .clear(ids::id_Passwort_Aendern)
        .type(ids::id_Passwort_Aendern, "neu")
        .press(ids::id_Ok);
    befehl(ids::cm_options);
    befehl(ids::cm_save);
    fenster()->CloseWindow();
    // The old password no longer opens it; the new one does.
    person.expectFileDialog(FileDialogKind::Open)
        .choose(pfad)
        .expectDialog("Zugangsprüfung")
        .type(ids::id_Passwort, "alt")
        .press(ids::id_Ok)
        .expectMessage("Passwort stimmt nicht!", "Fehler", MB_ICONSTOP)
        .press(ids::id_Cancel);
    befehl(ids::cm_MDIFileOpen);
    EXPECT_EQ(fenster(), nullptr);
    oeffnen(pfad, "neu");
    EXPECT_NE(fenster(), nullptr);
}

}  // namespace
}  // namespace uitest
