// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/zugang.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <cctype>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testing/scripted_user.h"
#include "resources/ids.h"
#include "storage/password.h"
#include "tests/names.h"
#include "tests/ui/password.h"
#include "ui/text.h"

using namespace platform;
using platform::testing::ScriptedUser;
using ui::tzugangsdlg;
using uitest::plainText;
using uitest::scrambled;

namespace {

// One scripted run of the dialog. Typed attempts are UTF-8, while the saved and resulting
// passwords are single-byte text, so "ärgerß" is matched by "\xE4rger\xDF".
struct Case {
    // Printed on failure and handed to testnames::by for the test names, which gtest needs to be
    // distinct.
    const char* what;
    // gtest finds this friend through argument-dependent lookup and prints the label instead of
    // the raw bytes of the struct.
    friend void PrintTo(const Case& f, std::ostream* os) { *os << f.what; }
    ui::PasswortSet mode;
    // Only a pointer is kept, so the text behind it has to outlive the case.
    const char* saved;
    std::vector<std::string> attempts;  // typed, each confirmed with OK
    // Set only where no attempt ends the dialog. After an accepted OK there would be no dialog
    // left for the press, and the script would not be used up.
    bool cancel;                        // Abbruch after the attempts
    // What Execute returns: 1 after an accepted OK, 2 after Abbruch.
    int code;
    std::string after;  // the caller's password afterwards, unscrambled
};

class PasswordDialog : public ::testing::TestWithParam<Case> {};

// The whole script is queued before Execute, because the dialog runs inside that call. With the
// attempts "Geheim" and "geheim" against "geheim", the first queues an error message and the
// second ends the dialog with 1.
TEST_P(PasswordDialog, EndsWithTheRightPasswordInTheBuffer) {
    const Case& f = GetParam();
    model::Titelarray buffer = scrambled(f.saved);
    ScriptedUser person;
    person.expectDialog("Zugangsprüfung");
    for (const std::string& v : f.attempts) {
        // A refused attempt leaves the dialog open, so the field is cleared before the next one;
        // for an empty attempt the clearing alone makes the input.
        person.clear(ids::id_Passwort).type(ids::id_Passwort, v).press(ids::id_Ok);
        // Only comparing can refuse an attempt. The typed text is converted by ui::cp first, since
        // the saved one is already in that form.
        if (f.mode == ui::Vergleich && ui::cp(v) != f.saved)
            person.expectMessage("Passwort stimmt nicht!", "Fehler", MB_ICONSTOP).answer(IDOK);
    }
    if (f.cancel) person.press(ids::id_Cancel);
    tzugangsdlg dlg(nullptr, &buffer, f.mode);
    EXPECT_EQ(dlg.Execute(), f.code) << f.what;
    // Catches steps left over, such as an error message that was expected but did not appear.
    EXPECT_TRUE(person.done()) << f.what;
    EXPECT_EQ(plainText(buffer), f.after) << f.what;
}

// Lengths around the limit: input cuts 60 characters to 50, while comparing still takes 51. They
// live at namespace scope because the cases keep c_str() pointers into them.
const std::string k50(50, 'x');
const std::string k51(51, 'x');
const std::string k60(60, 'x');

INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordDialog,
    ::testing::Values(
        Case{"compare: right at once", ui::Vergleich, "geheim", {"geheim"}, false, 1, "geheim"},
        Case{"compare: case counts, then right",
             ui::Vergleich,
             "geheim",
             {"Geheim", "geheim"},
             false,
             1,
             "geheim"},
        Case{"compare: wrong, then cancel",
             ui::Vergleich,
             "geheim",
             {"falsch", "auch falsch"},
             true,
             2,
             "geheim"},
        Case{"compare: the empty password", ui::Vergleich, "", {""}, false, 1, ""},
        Case{"compare: any text against the empty one", ui::Vergleich, "", {"x", ""}, false, 1, ""},
        Case{"compare: umlauts",
             ui::Vergleich,
             "\xE4rger\xDF",
             {"ärgerß"},
             false,
             1,
             "\xE4rger\xDF"},
        Case{"input: capital umlauts and the euro sign",
             ui::Eingabe,
             "alt",
             {"ÄÖÜ€"},
             false,
             1,
             "\xC4\xD6\xDC\x80"},
        Case{"input: a new password", ui::Eingabe, "alt", {"neu"}, false, 1, "neu"},
        Case{"input: the empty password", ui::Eingabe, "alt", {""}, false, 1, ""},
        Case{"input: cancel keeps the old one", ui::Eingabe, "alt", {}, true, 2, "alt"},
        Case{"input: 50 characters are taken, no more", ui::Eingabe, "alt", {k60}, false, 1, k50},
        Case{"compare: a 50-character password can be typed again",
             ui::Vergleich,
             k50.c_str(),
             {k50},
             false,
             1,
             k50},
        Case{"compare: a stored password filling the field (51) can be typed",
             ui::Vergleich,
             k51.c_str(),
             {k51},
             false,
             1,
             k51}),
    testnames::by(&Case::what));

TEST(PasswordDialogEcho, EveryTypedCharacterShowsAsStar) {
    model::Titelarray buffer = scrambled("");
    ScriptedUser person;
    QString shown;
    person.expectDialog("ZUGANG")
        .type(ids::id_Passwort, "geheim")
        .inspect([&](TDialog& d) {
            auto* e = qobject_cast<QLineEdit*>(d.control(ids::id_Passwort));
            // A fatal assertion leaves only this lambda; the script goes on, and the empty result
            // then fails the check at the end.
            ASSERT_TRUE(e);
            EXPECT_EQ(e->echoMode(), QLineEdit::Password);
            shown = e->displayText();
        })
        .press(ids::id_Cancel);
    tzugangsdlg dlg(nullptr, &buffer, ui::Eingabe);
    dlg.Execute();
    // Six stars for the six letters of "geheim".
    EXPECT_EQ(shown, QString(6, QChar('*')));
}

TEST(PasswordDialogBuffer, AShorterNewPasswordLeavesNothingOfTheOldOne) {
    model::Titelarray buffer = scrambled("geheimnis");
    ScriptedUser person;
    person.expectDialog("ZUGANG").type(ids::id_Passwort, "ab").press(ids::id_Ok);
    tzugangsdlg dlg(nullptr, &buffer, ui::Eingabe);
    ASSERT_EQ(dlg.Execute(), 1);
    EXPECT_EQ(plainText(buffer), "ab");
    // "ab" fills 0 and 1 and its terminator belongs at 2, so the check starts at 3, where letters
    // of the nine-character "geheimnis" would still stand.
    for (std::size_t i = 3; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], '\0') << i;
}

TEST(PasswordDialogInput, RefusesWhatNoPersonCanType) {
    // A control character or an undefined byte could be the scramble mask and end
    // the stored password early; such text cannot be pasted into the field.
    model::Titelarray buffer = scrambled("");
    ScriptedUser person;
    QString after;
    person.expectDialog("ZUGANG")
        .inspect([&](TDialog& d) {
            auto* e = qobject_cast<QLineEdit*>(d.control(ids::id_Passwort));
            ASSERT_TRUE(e);
            for (const char16_t* s : {u"a\u007Fb", u"a\u0001b", u"a\u0081b", u"a\u0000b"}) {
                e->clear();
                // insert() goes through the field's validation, which setText() does not promise.
                // The length 3 is explicit because the last sample contains a null character that
                // would otherwise end it after "a".
                e->insert(QString::fromUtf16(s, 3));
                EXPECT_TRUE(e->text().isEmpty()) << QString::fromUtf16(s, 3).toStdString();
            }
            // Counter-check that ordinary characters beyond ASCII still get in: ä and € arrive as
            // the bytes E4 and 80.
            e->insert(QStringLiteral("\u00E4\u20AC"));
            after = e->text();
        })
        .press(ids::id_Ok);
    tzugangsdlg dlg(nullptr, &buffer, ui::Eingabe);
    ASSERT_EQ(dlg.Execute(), 1);
    EXPECT_EQ(after, QStringLiteral("\u00E4\u20AC"));
    EXPECT_EQ(plainText(buffer), "\xE4\x80");
}

TEST(PasswordDialogBuffer, IsPlainOnlyWhileTheDialogRuns) {
    model::Titelarray buffer = scrambled("geheim");
    const model::Titelarray before = buffer;
    ScriptedUser person;
    std::string during;
    // The buffer is read from inside the running dialog, the only moment at which its plain text
    // is expected.
    person.expectDialog("ZUGANG")
        .inspect([&](TDialog&) { during = std::string(model::text(buffer)); })
        .press(ids::id_Cancel);
    tzugangsdlg dlg(nullptr, &buffer, ui::Vergleich);
    dlg.Execute();
    EXPECT_EQ(during, "geheim");
    EXPECT_NE(std::string(model::text(buffer)), "geheim");
    // Compared unscrambled, so the test asks for the same password and not for identical scrambled
    // bytes.
    EXPECT_EQ(plainText(buffer), plainText(before));
}

TEST(PasswordDialogBuffer, IsScrambledAgainWhenTheDialogNeverRan) {
    model::Titelarray buffer = scrambled("geheim");
    { tzugangsdlg dlg(nullptr, &buffer, ui::Vergleich); }
    // The inner braces destroy the dialog first, so this sees the buffer as the destructor leaves
    // it, without Execute ever being called.
    EXPECT_EQ(plainText(buffer), "geheim");
}

}  // namespace
