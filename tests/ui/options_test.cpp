// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLineEdit>
#include <optional>
#include <string>

#include "platform/testing/scripted_user.h"
#include "resources/ids.h"
#include "storage/password.h"
#include "tests/names.h"
#include "tests/ui/password.h"
#include "tests/ui/program.h"
#include "ui/optionsdlg.h"

using namespace platform;
using platform::testing::ScriptedUser;
using ui::tOptionsDlg;
using uitest::plainText;
using uitest::scrambled;

namespace {

// Behind the scrambled text and its NUL a buffer holds only NULs and mask bytes,
// nothing of an older, longer password in plain form.
bool onlyMaskAfter(const model::Titelarray& b, std::size_t laenge) {
    for (std::size_t i = laenge + 1; i < b.size(); ++i)
        if (b[i] != '\0' && static_cast<unsigned char>(b[i]) != storage::passwordMask())
            return false;
    return true;
}

const std::string k50(50, 'm');
const std::string k60(60, 'm');

struct Case {
    const char* what;
    friend void PrintTo(const Case& f, std::ostream* os) { *os << f.what; }
    std::optional<std::string> memodir;   // typed into 150 after clearing it; none: untouched
    std::optional<std::string> passwort;  // typed into 151 after clearing it; none: untouched
    int button;                           // the button that ends the dialog
    std::string memodirAfter;
    std::string passwordAfter;
};

class OptionsDialog : public ::testing::TestWithParam<Case> {
  protected:
    model::Catalogue catalogue;
};

// Before: memo directory /home/leser/memos, password "geheimnis".
TEST_P(OptionsDialog, SetsDirectoryAndPassword) {
    const Case& f = GetParam();
    model::setText(catalogue.memodir, "/home/leser/memos");
    model::Titelarray buffer = scrambled("geheimnis");
    ScriptedUser person;
    person.expectDialog("Optionen");
    if (f.memodir) person.clear(ids::id_Memoverzeichnis).type(ids::id_Memoverzeichnis, *f.memodir);
    if (f.passwort)
        person.clear(ids::id_Passwort_Aendern).type(ids::id_Passwort_Aendern, *f.passwort);
    person.press(f.button);
    tOptionsDlg dlg(nullptr, catalogue, &buffer);
    EXPECT_EQ(dlg.Execute(), f.button);
    EXPECT_TRUE(person.done());
    EXPECT_EQ(model::text(catalogue.memodir), f.memodirAfter);
    EXPECT_EQ(plainText(buffer), f.passwordAfter);
    EXPECT_TRUE(onlyMaskAfter(buffer, f.passwordAfter.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsDialog,
    ::testing::Values(
        Case{"OK without changes keeps both", {}, {}, ids::id_Ok, "/home/leser/memos", "geheimnis"},
        Case{"OK takes both", "/srv/memo", "neu", ids::id_Ok, "/srv/memo", "neu"},
        Case{"empty texts are accepted", "", "", ids::id_Ok, "", ""},
        Case{"60 characters of memo directory can be typed, 50 are taken",
             k60,
             {},
             ids::id_Ok,
             k50,
             "geheimnis"},
        Case{"the password field takes 50 characters, as the password dialog does",
             {},
             k60,
             ids::id_Ok,
             "/home/leser/memos",
             k50},
        Case{"umlauts in both", "/home/jürgen/Bücher", "ärger", ids::id_Ok,
             "/home/j\xFCrgen/B\xFC"
             "cher",
             "\xE4rger"},
        Case{"Abbruch after editing both changes neither", "/anders", "anders", ids::id_Cancel,
             "/home/leser/memos", "geheimnis"}),
    testnames::by(&Case::what));

// A directory from the file that fills the field to its last byte survives an OK that
// did not touch it.
TEST(OptionsDialogDirectory, AFullStoredDirectoryLeftAloneStaysWhole) {
    const std::string full = "/" + std::string(50, 'd');  // 51 characters
    model::Catalogue catalogue;
    model::setText(catalogue.memodir, full);
    model::Titelarray buffer = scrambled("x");
    ScriptedUser person;
    person.expectDialog("Optionen").press(ids::id_Ok);
    tOptionsDlg dlg(nullptr, catalogue, &buffer);
    EXPECT_EQ(dlg.Execute(), ids::id_Ok);
    EXPECT_EQ(model::text(catalogue.memodir), full);
}

TEST(OptionsDialogEcho, TheCurrentPasswordShowsOnlyAsStars) {
    model::Catalogue catalogue;
    model::Titelarray buffer = scrambled("geheimnis");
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
    tOptionsDlg dlg(nullptr, catalogue, &buffer);
    dlg.Execute();
    EXPECT_EQ(plainText(buffer), "geheimnis");
}

TEST(OptionsDialogBuffer, IsScrambledAgainWhenTheDialogNeverRan) {
    model::Catalogue catalogue;
    model::Titelarray buffer = scrambled("geheimnis");
    { tOptionsDlg dlg(nullptr, catalogue, &buffer); }
    EXPECT_EQ(plainText(buffer), "geheimnis");
}

}  // namespace

namespace uitest {
namespace {

// OK in the options dialog counts as a change only when it changed something; a
// change then makes closing ask, as any other change does.
struct OptionsCase {
    const char* name;
    std::optional<std::string> memodir;   // typed after clearing the field; none: untouched
    std::optional<std::string> passwort;  // the same for the password
    bool asks;                            // closing asks whether to save
};

class OptionsThenClosing : public Program, public ::testing::WithParamInterface<OptionsCase> {};

TEST_P(OptionsThenClosing, AskOnClosingOnlyWhenSomethingChanged) {
    const OptionsCase& f = GetParam();
    const std::string path = catalogue("b.lit", "alt", {book("A", "B")});
    const std::string before = fixture::readFile(path);
    openCatalogue(path, "alt");
    ASSERT_NE(window(), nullptr);
    model::setText(shown().memodir, "/tmp/memos");
    person.expectDialog("Optionen");
    if (f.memodir) person.clear(ids::id_Memoverzeichnis).type(ids::id_Memoverzeichnis, *f.memodir);
    if (f.passwort)
        person.clear(ids::id_Passwort_Aendern).type(ids::id_Passwort_Aendern, *f.passwort);
    person.press(ids::id_Ok);
    command(ids::cm_options);
    EXPECT_EQ(shown().flag.filesaved, !f.asks);
    if (f.asks)
        person
            .expectMessage("Änderungen abspeichern ?", "Beenden ? ",
                           MB_YESNOCANCEL | MB_ICONQUESTION)
            .answer(IDNO);
    window()->CloseWindow();  // an unexpected question fails the script
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(fixture::readFile(path), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, OptionsThenClosing,
                         ::testing::Values(OptionsCase{"NothingChanged", {}, {}, false},
                                           OptionsCase{"SameTextsRetyped", "/tmp/memos", "alt",
                                                       false},
                                           OptionsCase{"NewMemoFolder", "/srv/memos", {}, true},
                                           OptionsCase{"NewPassword", {}, "neu", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A password that fills the stored field (51 characters, one more than can be set)
// opens the catalogue, and OK in Optionen without a change keeps it whole.
TEST_F(Program, AStoredPasswordOf51CharactersOpensAndStaysWhole) {
    const std::string lang(51, 'p');
    const std::string path = catalogue("b.lit", lang, {book("A", "B")});
    openCatalogue(path, lang);
    ASSERT_NE(window(), nullptr);
    person.expectDialog("Optionen").press(ids::id_Ok);
    command(ids::cm_options);
    EXPECT_EQ(plainText(*window()->pPasswort), lang);
    EXPECT_TRUE(shown().flag.filesaved);
    command(ids::cm_save);
    window()->CloseWindow();
    openCatalogue(path, lang);
    EXPECT_NE(window(), nullptr);
}

TEST_F(Program, OptionsTakeEffectWithTheNextSave) {
    const std::string path = catalogue("b.lit", "alt", {book("A", "B")});
    openCatalogue(path, "alt");
    person.expectDialog("Optionen")
        .clear(ids::id_Passwort_Aendern)
        .type(ids::id_Passwort_Aendern, "neu")
        .press(ids::id_Ok);
    command(ids::cm_options);
    command(ids::cm_save);
    window()->CloseWindow();
    // The old password no longer opens it; the new one does.
    person.expectFileDialog(FileDialogKind::Open)
        .choose(path)
        .expectDialog("Zugangsprüfung")
        .type(ids::id_Passwort, "alt")
        .press(ids::id_Ok)
        .expectMessage("Passwort stimmt nicht!", "Fehler", MB_ICONSTOP)
        .press(ids::id_Cancel);
    command(ids::cm_MDIFileOpen);
    EXPECT_EQ(window(), nullptr);
    openCatalogue(path, "neu");
    EXPECT_NE(window(), nullptr);
}

}  // namespace
}  // namespace uitest
