// SPDX-License-Identifier: GPL-3.0-or-later
// The seam for a person: the scripted one plays dialogs, message boxes and file
// dialogs, and fails the test on a step it did not expect.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/platform.h"
#include "platform/testing/recording_dc.h"
#include "platform/testing/scripted_user.h"
#include "resources/ids.h"
#include "tests/names.h"

namespace platform {
namespace {

using testing::ScriptedUser;

// A dialog whose OK asks first, as the program's dialogs do.
class Asking : public TDialog {
  public:
    Asking() : TDialog(nullptr, "ZUGANG") {}
    void Ok() override {
        // The message box runs inside the OK handler, so the dialog is still executing while the
        // question is open. An answer of IDOK returns early, and any other answer ends the dialog
        // with 1.
        if (MessageBox(this, "Passwort stimmt nicht!", "Fehler", MB_ICONSTOP | MB_OK) == IDOK)
            return;  // stays open
        EndDlg(1);
    }
    void Cancel() override {
        ++cancels;
        TDialog::Cancel();
    }
    int cancels = 0;
};

// Each test gets a Qt application before its body runs, since widgets cannot be created without
// one.
class Person : public ::testing::Test {
  protected:
    void SetUp() override { testing::ensureQtApp(); }
};

TEST_F(Person, ANestedMessageConsumesTheNextSteps) {
    Asking dlg;
    ScriptedUser person;
    // Both presses go to the dialog's OK button. The first raises a message that comes back as
    // IDOK, so the dialog stays open; the second press raises the message again, and IDCANCEL lets
    // Ok() go on to EndDlg(1).
    person.expectDialog("ZUGANG")
        .type(ids::id_Passwort, "x")
        .press(ids::id_Ok)
        .expectMessage("Passwort stimmt nicht!", "Fehler", MB_ICONSTOP)
        .press(ids::id_Ok)
        .expectMessage("Passwort stimmt nicht!", "Fehler", MB_ICONSTOP)
        .answer(IDCANCEL);
    EXPECT_EQ(dlg.Execute(), 1);
    // The result would also be 1 if the first message had already ended the dialog, so this check
    // is what shows that the later steps were played too.
    EXPECT_TRUE(person.done());
}

TEST_F(Person, UnexpectedStepsFailTheTestNamingTheirTexts) {
    struct Case {
        const char* what;
        // Fills the script before run starts; an empty one leaves the person with no step for
        // whatever comes up.
        std::function<void(ScriptedUser&)> script;
        // Opens the dialog or box under test. It is a function so that nothing is created until
        // the failure catcher and the scripted user are in place.
        std::function<int()> run;
        // What the caller gets back after the failure: a message box gives IDCANCEL and the
        // dialogs give 2, so the code under test goes on as if the person had cancelled.
        int result;
        // A part of the first failure's text, enough to show that it names what was actually
        // opened rather than what the script wanted.
        const char* quoted;
    };
    const std::vector<Case> cases{
        {"wrong message", [](ScriptedUser& p) { p.expectMessage("Andere", "Fehler", MB_OK); },
         [] { return MessageBox(nullptr, "Passwort stimmt nicht!", "Fehler", MB_OK); }, IDCANCEL,
         "\"Passwort stimmt nicht!\" (caption \"Fehler\""},
        {"no step for the message", [](ScriptedUser&) {},
         [] { return MessageBox(nullptr, "Datei fehlt", "FEHLER", MB_OK); }, IDCANCEL,
         "\"Datei fehlt\" (caption \"FEHLER\""},
        {"script ends while the dialog is open",
         [](ScriptedUser& p) { p.expectDialog("ZUGANG").type(ids::id_Passwort, "x"); },
         [] {
             Asking d;
             return d.Execute();
         },
         2, "still open"},
        {"wrong dialog", [](ScriptedUser& p) { p.expectDialog("MEMO"); },
         [] {
             Asking d;
             return d.Execute();
         },
         2, "unexpected dialog"},
        {"wrong file dialog",
         [](ScriptedUser& p) { p.expectFileDialog(FileDialogKind::Save).choose("/tmp/a.lit"); },
         [] {
             // The path goes in as the file pattern, and the expected failure quotes it. The
             // script offers a Save step while an Open dialog comes up, so the kind alone makes
             // the mismatch.
             std::string path = "*.lit";
             return TFileDialog(nullptr, FileDialogKind::Open, path).Execute();
         },
         2, "unexpected open file dialog on \"*.lit\""},
    };
    for (const Case& c : cases) {
        ::testing::TestPartResultArray failures;
        // No case expects 0, so a run that assigned nothing would show up in the comparison below.
        int result = 0;
        {
            ::testing::ScopedFakeTestPartResultReporter catcher(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &failures);
            // Declared after the catcher and so destroyed before it: a failure raised while the
            // person goes away is still caught instead of failing this test.
            ScriptedUser person;
            c.script(person);
            result = c.run();
        }
        // The checks stand outside the block because the catcher would otherwise collect their
        // failures too, and the test would pass in silence.
        EXPECT_EQ(result, c.result) << c.what;
        // Guards the access to element 0 below. More than one failure is allowed, as one wrong
        // step may lead to others, but only the first is compared.
        ASSERT_GE(failures.size(), 1) << c.what;
        EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find(c.quoted),
                  std::string::npos)
            << c.what << ": " << failures.GetTestPartResult(0).message();
    }
}

TEST_F(Person, FileDialogReturnsTheChosenPathAsItIs) {
    ScriptedUser person;
    person.expectFileDialog(FileDialogKind::Open)
        .choose("/home/Leser/Bücher/Katalog.LIT")
        .expectFileDialog(FileDialogKind::Save)
        .cancel();
    // The one string serves both ways: the pattern on the way in, the chosen path on the way out.
    std::string path = "*.lit";
    EXPECT_EQ(TFileDialog(nullptr, FileDialogKind::Open, path).Execute(), 1);
    // The umlaut and the upper-case extension come back unchanged, although the pattern was in
    // lower case.
    EXPECT_EQ(path, "/home/Leser/Bücher/Katalog.LIT");
    // This dialog starts from the path chosen before. Cancelling returns 2 and must leave that
    // path as it was, which the next line checks.
    EXPECT_EQ(TFileDialog(nullptr, FileDialogKind::Save, path).Execute(), 2);
    EXPECT_EQ(path, "/home/Leser/Bücher/Katalog.LIT");
}

TEST_F(Person, OtherButtonsCallTheirHandlersAndTheCloseBoxCancels) {
    TDialog dlg(nullptr, "RECEINGABE");
    int memo = 0;
    dlg.onCommand(ids::id_memo, [&] { ++memo; });
    ScriptedUser person;
    // Pressing this button runs its handler and leaves the dialog open, so the inspect step still
    // has a live dialog to close. The text expected here differs from the name the dialog was
    // constructed with.
    person.expectDialog("Datensatz eingeben").press(ids::id_memo).inspect([](TDialog& d) {
        d.widget()->close();
    });
    // Closing the widget gives the same result, 2, as a cancelled dialog.
    EXPECT_EQ(dlg.Execute(), 2);
    EXPECT_EQ(memo, 1);
}

// The Qt message box: its buttons, icon and default button, answered by a click or,
// as on Windows, by a button's letter alone.
struct BoxCase {
    const char* what;
    unsigned style;
    // Compared after sorting, so the order given here does not matter.
    QStringList buttons;  // as shown, without the letter marks
    QMessageBox::Icon icon;
    const char* defaultButton;
    const char* click;  // the button clicked, or nullptr when key is pressed instead
    // Read only when click is nullptr; the cases that click put 0 here.
    int key;
    int result;
};

// Takes the Qt application from Person and adds the parameter, so the plain tests and the table
// share one set-up.
class QtMessageBox : public Person, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(QtMessageBox, HasTheStylesButtonsAndAnswersTheirLetters) {
    const BoxCase& c = GetParam();
    QStringList seen;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString defaultButton;
    // MessageBox blocks until it is answered, so the answer has to be queued first. The timer
    // fires once the box's own event loop runs. The locals captured by reference outlive it,
    // because MessageBox returns after the box has closed.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failure here leaves the lambda only, not the test; the comparisons after MessageBox
        // still run.
        ASSERT_NE(box, nullptr);
        // Button texts carry an ampersand before the shortcut letter, which is taken out so that
        // the table can hold plain words.
        for (QAbstractButton* b : box->buttons()) seen << b->text().remove(u'&');
        // The icon and the default button are copied before the answer is given, as the box cannot
        // be relied on once it has closed.
        icon = box->icon();
        if (box->defaultButton() != nullptr) defaultButton = box->defaultButton()->text();
        if (c.click != nullptr) {
            for (QAbstractButton* b : box->buttons())
                if (b->text().remove(u'&') == QString::fromUtf8(c.click)) b->click();
        } else {
            // The key goes where the person's keys go: the button that has the focus.
            QWidget* to = box->focusWidget() != nullptr ? box->focusWidget() : box;
            QTest::keyClick(to, Qt::Key(c.key));
        }
    });
    EXPECT_EQ(MessageBox(nullptr, "Speichern?", "", c.style), c.result);
    // Qt arranges buttons by the platform's habits, so both lists are sorted: Ja, Nein, Abbrechen
    // is compared as Abbrechen, Ja, Nein.
    seen.sort();
    QStringList expected = c.buttons;
    expected.sort();
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(icon, c.icon);
    EXPECT_EQ(defaultButton.remove(u'&'), QString::fromUtf8(c.defaultButton));
}

// Return follows the default button while a letter does not: with MB_DEFBUTTON2, Return gives IDNO
// but J still gives IDYES. The names must stay unique and free of spaces, as GoogleTest requires
// of parameter names.
INSTANTIATE_TEST_SUITE_P(
    Cases, QtMessageBox,
    ::testing::Values(
        BoxCase{"OkClicked", MB_OK, {"OK"}, QMessageBox::NoIcon, "OK", "OK", 0, IDOK},
        BoxCase{
            "OkByReturn", MB_OK, {"OK"}, QMessageBox::NoIcon, "OK", nullptr, Qt::Key_Return, IDOK},
        BoxCase{
            "StopIcon", MB_ICONSTOP | MB_OK, {"OK"}, QMessageBox::Critical, "OK", "OK", 0, IDOK},
        BoxCase{
            "YesNoClickedNo", MB_YESNO, {"Ja", "Nein"}, QMessageBox::NoIcon, "Ja", "Nein", 0, IDNO},
        BoxCase{"YesNoLetterJ",
                MB_YESNO,
                {"Ja", "Nein"},
                QMessageBox::NoIcon,
                "Ja",
                nullptr,
                Qt::Key_J,
                IDYES},
        BoxCase{"YesNoLetterN",
                MB_YESNO,
                {"Ja", "Nein"},
                QMessageBox::NoIcon,
                "Ja",
                nullptr,
                Qt::Key_N,
                IDNO},
        BoxCase{"YesNoReturnTakesYes",
                MB_YESNO,
                {"Ja", "Nein"},
                QMessageBox::NoIcon,
                "Ja",
                nullptr,
                Qt::Key_Return,
                IDYES},
        BoxCase{"SecondDefaultReturnTakesNo",
                MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                {"Ja", "Nein"},
                QMessageBox::Question,
                "Nein",
                nullptr,
                Qt::Key_Return,
                IDNO},
        BoxCase{"SecondDefaultLetterJStillYes",
                MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                {"Ja", "Nein"},
                QMessageBox::Question,
                "Nein",
                nullptr,
                Qt::Key_J,
                IDYES},
        BoxCase{"YesNoCancelClickedCancel",
                MB_YESNOCANCEL | MB_ICONQUESTION,
                {"Ja", "Nein", "Abbrechen"},
                QMessageBox::Question,
                "Ja",
                "Abbrechen",
                0,
                IDCANCEL},
        BoxCase{"YesNoCancelLetterA",
                MB_YESNOCANCEL | MB_ICONQUESTION,
                {"Ja", "Nein", "Abbrechen"},
                QMessageBox::Question,
                "Ja",
                nullptr,
                Qt::Key_A,
                IDCANCEL},
        BoxCase{"YesNoCancelLetterN",
                MB_YESNOCANCEL | MB_ICONQUESTION,
                {"Ja", "Nein", "Abbrechen"},
                QMessageBox::Question,
                "Ja",
                nullptr,
                Qt::Key_N,
                IDNO},
        BoxCase{"YesNoCancelEscape",
                MB_YESNOCANCEL | MB_ICONQUESTION,
                {"Ja", "Nein", "Abbrechen"},
                QMessageBox::Question,
                "Ja",
                nullptr,
                Qt::Key_Escape,
                IDCANCEL}),
    testnames::by(&BoxCase::what));

// A short message still shows its whole caption: the box leaves room beside it for
// the window manager's buttons (a caption font is often bold).
TEST_F(Person, QtMessageBoxIsWideEnoughForItsCaption) {
    int width = 0;
    QFont font;
    // Queued before the blocking call, as above; width and font are copied out because they are
    // needed after the box has closed.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        width = box->width();
        font = box->font();
        box->buttons().first()->click();
    });
    // The text is a single letter, so the text alone cannot make the box wide enough for the
    // caption.
    MessageBox(nullptr, "x", "FEHLER", MB_OK | MB_ICONHAND);
    font.setBold(true);
    const QFontMetrics fm(font);
    // The caption is measured in bold, with four line heights added as the room for the window
    // manager's buttons.
    EXPECT_GE(width, fm.horizontalAdvance(QStringLiteral("FEHLER")) + 4 * fm.height());
}

TEST_F(Person, FixedClockGivesItsDateWithTheDayOfWeek) {
    {
        // Each clock lives in its own block, so the first is gone before the second is set. Day
        // and month are the same in both and only the year differs, so the weekday has to come
        // from the whole date.
        testing::FixedClock clock{2026, 12, 22};
        const SystemDate d = GetSystemDate();
        EXPECT_EQ(d.year, 2026);
        EXPECT_EQ(d.month, 12);
        EXPECT_EQ(d.day, 22);
        EXPECT_EQ(d.dayOfWeek, 2);  // a Tuesday
    }
    {
        testing::FixedClock clock{1996, 12, 22};
        EXPECT_EQ(GetSystemDate().dayOfWeek, 0);  // a Sunday
    }
}

TEST_F(Person, RecordingDcKeepsEveryCall) {
    class W : public TWindow {
      public:
        W() : TWindow(nullptr, "w") {}
        void Paint(DC& dc, PaintInfo&) override {
            dc.SetBkMode(TRANSPARENT);
            dc.MoveTo(0, 18);
            dc.LineTo(300, 18);
            const Rect clip{2, 20, 100, 36};
            dc.ExtTextOut(2, 20, ETO_CLIPPED, &clip, "Titel");
            dc.InvertRect(Rect{1, 20, 300, 36});
        }
    } w;
    testing::RecordingDC dc;
    testing::paint(w, dc, Rect{0, 0, 300, 100});
    // Paint makes five calls but four records are expected: the line is at 1, the clipped text at
    // 2 and the inversion at 3. The assertion also guards the indexing below.
    ASSERT_EQ(dc.calls.size(), 4u);
    EXPECT_EQ(dc.calls[1].x2, 300);
    EXPECT_EQ(dc.calls[1].y1, 18);
    EXPECT_TRUE(dc.calls[2].hasClip);
    EXPECT_EQ(dc.calls[2].clip.right, 100);
    EXPECT_EQ(dc.texts(), std::vector<std::string>{"Titel"});
    EXPECT_EQ(dc.calls[3].kind, testing::DcCall::Invert);
}

}  // namespace
}  // namespace platform
