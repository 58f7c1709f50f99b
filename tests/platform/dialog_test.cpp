// SPDX-License-Identifier: GPL-3.0-or-later
// Dialogs from templates and their control calls, on real widgets.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <cstring>
#include <map>
#include <vector>

#include "platform/platform.h"
#include "platform/testing/recording_dc.h"
#include "platform/testing/scripted_user.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "tests/names.h"

namespace platform {
namespace {

using testing::ScriptedUser;

// The fixture holds the scripted user and the dialog under test. The calls chained on person only
// note the steps; they run while the dialog's Execute() is open, so a test must end with Execute()
// or its inspections never happen.
class PlatformDialog : public ::testing::Test {
  protected:
    // Qt allows no widget before the application object exists, so this comes before a test makes
    // its dialog.
    void SetUp() override { testing::ensureQtApp(); }
    // Makes the dialog of that template and starts the script with it.
    ScriptedUser& script(const char* name) {
        // The same name makes the dialog and tells the script which one to wait for. The dialog is
        // stored in dlg, so steps added later can reach it when they run.
        dlg = std::make_unique<TDialog>(nullptr, name);
        return person.expectDialog(name);
    }
    // Declared before dlg and so destroyed after it: the script outlives the dialog that it acts
    // on.
    ScriptedUser person;
    std::unique_ptr<TDialog> dlg;
};

// The control's text as the program reads it.
std::string itemText(const TDialog& d, int id) {
    // Holds 399 characters and the closing NUL; a longer text would come back cut. The longest
    // text read this way is the 276 characters of the wrapped memo.
    char buf[400];
    d.GetDlgItemText(id, buf, sizeof buf);
    return buf;
}

// The average letter width in whole pixels, on which the horizontal dialog units rest. Adding 26,
// half of the 52 letters, rounds to the nearest pixel: an advance of 390 gives 416 / 52 = 8, while
// 389 gives 7.
int unitWidth(const QFont& f) {
    const QFontMetrics fm(f);
    return (fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") + 26) / 52;
}

// The expected geometry is worked out again here from the template and the dialog's own font, so
// the test holds for whatever font the machine supplies.
TEST_F(PlatformDialog, TemplateGivesCaptionControlsAndPixelGeometry) {
    script("Zugang")
        .inspect([](TDialog& d) {
            // The template is named "Zugang" for the dialog and "zugang" for the lookup; both
            // spellings must find the same one.
            QWidget* w = d.widget();
            EXPECT_EQ(w->windowTitle(),
                      QString::fromUtf8(resources::findDialog("zugang")->caption));
            // A horizontal dialog unit is a quarter of the average letter width, a vertical one an
            // eighth of the font height.
            const int cw = unitWidth(w->font());
            const int ch = QFontMetrics(w->font()).height();
            auto* edit = qobject_cast<QLineEdit*>(d.control(ids::id_Passwort));
            ASSERT_NE(edit, nullptr);
            auto* ok = qobject_cast<QPushButton*>(d.control(ids::id_Ok));
            ASSERT_NE(ok, nullptr);
            EXPECT_TRUE(ok->isDefault());
            EXPECT_NE(qobject_cast<QPushButton*>(d.control(ids::id_Cancel)), nullptr);
            const resources::DialogTemplate* t = resources::findDialog("zugang");
            for (const resources::ControlTemplate& c : t->controls) {
                // Controls with the id -1 share it, so none of them can be fetched by its id.
                if (c.id == -1) continue;
                const QRect g = d.control(c.id)->geometry();
                // The product is rounded once, at the end, and halves go up: x = 10 with a letter
                // width of 7 is 17.5 and so 18. Rounding the unit first would let the error grow
                // with the distance from the edge.
                EXPECT_EQ(g.x(), std::lround(c.rect.x * cw / 4.0)) << c.id;
                EXPECT_EQ(g.y(), std::lround(c.rect.y * ch / 8.0)) << c.id;
                EXPECT_EQ(g.width(), std::lround(c.rect.w * cw / 4.0)) << c.id;
            }
            EXPECT_EQ(w->width(), std::lround(t->rect.w * cw / 4.0));
        })
        .press(ids::id_Cancel);
    // Leaving by Cancel makes Execute() return 2, leaving by Ok 1; the other tests rely on the
    // same two values.
    EXPECT_EQ(dlg->Execute(), 2);
}

// A dialog without a template still can be executed: it returns 2, the same as a cancelled one.
TEST_F(PlatformDialog, AnUnknownTemplateIsReportedAndEndsWithTwo) {
    // Expected before the dialog is made, so the script is ready whether the constructor or
    // Execute() brings up the message.
    person.expectMessage("Der Dialog \"NIX\" kann nicht erstellt werden.", "Fehler",
                         MB_OK | MB_ICONHAND);
    TDialog nix(nullptr, "NIX");
    EXPECT_FALSE(nix.valid());
    EXPECT_EQ(nix.Execute(), 2);
}

// The size is that of the whole buffer: size 4 leaves room for three characters and the NUL, and
// size 7 is the smallest that takes all six of the word. The result counts the characters without
// the NUL.
TEST_F(PlatformDialog, GetDlgItemTextCountsTheNulInItsSize) {
    script("MEMODIR")
        .inspect([](TDialog& d) {
            // The literal is split after \xfc because a hex escape takes in every hex digit that
            // follows, and the "c" of "cher" is one.
            d.SetDlgItemText(ids::id_memodir,
                             "B\xfc"
                             "cher");  // Windows-1252
            struct Case {
                int size;
                const char* expected;
            };
            for (const Case& c : {Case{0, ""}, Case{1, ""},
                                  Case{4,
                                       "B\xfc"
                                       "c"},
                                  Case{7,
                                       "B\xfc"
                                       "cher"},
                                  Case{50,
                                       "B\xfc"
                                       "cher"}}) {
                char buf[64];
                // Filled with a known character, so that a byte the call left alone can be told
                // from one it wrote.
                std::memset(buf, 'x', sizeof buf);
                const int n = d.GetDlgItemText(ids::id_memodir, buf, c.size);
                EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected))) << c.size;
                if (c.size > 0) {
                    EXPECT_STREQ(buf, c.expected) << c.size;
                } else {
                    // With size 0 there is no room even for the NUL, so the buffer must stay
                    // untouched.
                    EXPECT_EQ(buf[0], 'x');
                }
            }
        })
        .press(ids::id_Ok);
    EXPECT_EQ(dlg->Execute(), 1);
}

TEST_F(PlatformDialog, LinesTakeOnlyWindows1252AndLimitsCountCharacters) {
    // Looks up dlg only when it is called, which is why it may be defined before script() makes
    // the dialog.
    auto text = [&] { return itemText(*dlg, ids::id_memodir); };
    script("MEMODIR")
        .inspect([](TDialog& d) { d.SendDlgItemMessage(ids::id_memodir, EM_LIMITTEXT, 6, 0); })
        .type(ids::id_memodir, "€ü")
        .inspect([&](TDialog&) { EXPECT_EQ(text(), "\x80\xfc"); })
        .type(ids::id_memodir, "ł😀")  // not in the code page: dropped
        .inspect([&](TDialog&) { EXPECT_EQ(text(), "\x80\xfc"); })
        .type(ids::id_memodir, "äöüßxyz")  // six characters at most
        .inspect([&](TDialog& d) {
            // The two characters already there leave room for four of the seven typed, so "äöüß"
            // gets in and "xyz" does not. Each counts as one, though it takes two bytes in UTF-8.
            EXPECT_EQ(text(), "\x80\xfc\xe4\xf6\xfc\xdf");
            d.SetDlgItemText(ids::id_memodir, "ab");
            // Typing drops just the characters outside the code page, but a paste with one such
            // character changes nothing, not even by its valid "c".
            QApplication::clipboard()->setText(QString::fromUtf8("cł"));
            qobject_cast<QLineEdit*>(d.control(ids::id_memodir))->paste();
            EXPECT_EQ(text(), "ab");  // the paste is refused whole
            QApplication::clipboard()->setText(QString::fromUtf8("ç"));
            qobject_cast<QLineEdit*>(d.control(ids::id_memodir))->paste();
            EXPECT_EQ(text(), "ab\xe7");
            // A text longer than the limit is kept whole, not cut.
            d.SetDlgItemText(ids::id_memodir, "abcdefgh");
        })
        .type(ids::id_memodir, "i")
        .inspect([&](TDialog& d) {
            // Eight characters stand in a field limited to six: the "i" is refused, and the text
            // is not trimmed to the limit either.
            EXPECT_EQ(text(), "abcdefgh");
            // Deleting must work above the limit. It leaves seven characters, still one too many,
            // so the "xy" typed next is refused as well.
            QTest::keyClick(d.control(ids::id_memodir), Qt::Key_Backspace);
        })
        .type(ids::id_memodir, "xy")  // shorter now, but still above the limit
        .inspect([&](TDialog&) { EXPECT_EQ(text(), "abcdefg"); })
        .press(ids::id_Cancel);
    EXPECT_EQ(dlg->Execute(), 2);
}

TEST_F(PlatformDialog, EveryByteSurvivesARoundTripThroughAControl) {
    script("MEMODIR")
        .inspect([](TDialog& d) {
            std::string all;
            // The values 32 to 255 make 224 characters. They include the few that Windows-1252
            // leaves unassigned, which must survive the way to Unicode and back too. The counter
            // is an int because a char could not count up to 256.
            for (int b = 32; b < 256; ++b) all.push_back(static_cast<char>(b));
            d.SendDlgItemMessage(ids::id_memodir, EM_LIMITTEXT, 1000, 0);
            d.SetDlgItemText(ids::id_memodir, all);
            char buf[300];
            EXPECT_EQ(d.GetDlgItemText(ids::id_memodir, buf, sizeof buf), 224);
            EXPECT_EQ(std::string(buf), all);
        })
        .press(ids::id_Ok);
    dlg->Execute();
}

TEST_F(PlatformDialog, PasswordCharacterIsShownForEveryTypedCharacter) {
    script("ZUGANG")
        .inspect([](TDialog& d) {
            d.SendDlgItemMessage(ids::id_Passwort, EM_LIMITTEXT, 50, 0);
            d.SendDlgItemMessage(ids::id_Passwort, EM_SETPASSWORDCHAR, '*', 0);
        })
        .type(ids::id_Passwort, "geheim")
        .inspect([](TDialog& d) {
            auto* e = qobject_cast<QLineEdit*>(d.control(ids::id_Passwort));
            EXPECT_EQ(e->echoMode(), QLineEdit::Password);
            // The mask is for display only: the field shows six stars, while GetDlgItemText still
            // reads the typed word.
            EXPECT_EQ(e->displayText(), "******");
            // A QLineEdit asks its style for the mask character, so this is where the one set by
            // the message must turn up.
            EXPECT_EQ(e->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, e),
                      '*');
            EXPECT_EQ(itemText(d, ids::id_Passwort), "geheim");
        })
        .press(ids::id_Ok);
    EXPECT_EQ(dlg->Execute(), 1);
}

TEST_F(PlatformDialog, MemoLinesAreTheDisplayLines) {
    script("MEMO")
        .inspect([](TDialog& d) {
            // An empty memo has one empty line, not none.
            EXPECT_EQ(d.GetDlgItemLines(ids::id_memoeingabe), (std::vector<std::string>{""}));
        })
        .type(ids::id_memoeingabe, "abc\n")
        .inspect([](TDialog& d) {
            // The lines of one layout, and what the line messages tell of each.
            const auto lines = [&] {
                // Checks the list of lines against the line messages on every call, then hands it
                // back, so each text below is tested both ways.
                const std::vector<std::string> out = d.GetDlgItemLines(ids::id_memoeingabe);
                const long n = d.SendDlgItemMessage(ids::id_memoeingabe, EM_GETLINECOUNT, 0, 0);
                EXPECT_EQ(static_cast<long>(out.size()), n);
                for (long i = 0; i < n && i < static_cast<long>(out.size()); ++i) {
                    // EM_LINELENGTH wants the index of a character in the line, not the line's
                    // number, so EM_LINEINDEX has to supply the line's start first.
                    const long index =
                        d.SendDlgItemMessage(ids::id_memoeingabe, EM_LINEINDEX, i, 0);
                    EXPECT_EQ(d.SendDlgItemMessage(ids::id_memoeingabe, EM_LINELENGTH, index, 0),
                              static_cast<long>(out[static_cast<size_t>(i)].size()))
                        << i;
                }
                return out;
            };
            // The break at the end opens a further, empty line.
            EXPECT_EQ(lines(), (std::vector<std::string>{"abc", ""}));
            char all[20];
            // Three letters and a break of two characters, CR and LF, make 5. The second line
            // therefore starts at index 5.
            EXPECT_EQ(d.GetDlgItemText(ids::id_memoeingabe, all, sizeof all), 5);
            EXPECT_STREQ(all, "abc\r\n");
            EXPECT_EQ(d.SendDlgItemMessage(ids::id_memoeingabe, EM_LINEINDEX, 1, 0), 5);

            // One paragraph wider than the field becomes several display lines that
            // together hold all of it.
            std::string wide;
            // Ten words of six characters and thirty of seven, blanks included, make 270.
            for (int i = 0; i < 40; ++i) wide += "Wort" + std::to_string(i) + " ";
            d.SetDlgItemText(ids::id_memoeingabe, wide + "\r\nEnde");
            const auto wrapped = lines();
            ASSERT_GT(wrapped.size(), 3u);
            std::string joined;
            // Leaves out the last line, "Ende". The pieces must give the paragraph back exactly:
            // the blank at a wrap stays with its line, and a wrap adds no CR or LF.
            for (size_t i = 0; i + 1 < wrapped.size(); ++i) joined += wrapped[i];
            EXPECT_EQ(joined, wide);
            EXPECT_EQ(wrapped.back(), "Ende");
        })
        .type(ids::id_memoeingabe, "\tł😀")  // nothing of this reaches the memo
        .inspect([](TDialog& d) {
            // Tab, "ł" and the emoji are all dropped, so the text still ends as it was set.
            const std::string all = itemText(d, ids::id_memoeingabe);
            EXPECT_EQ(all.substr(all.size() - 4), "Ende");
        })
        .press(ids::id_Ok);
    EXPECT_EQ(dlg->Execute(), 1);
}

// Paragraphs of every character the field may show, one to 64 times over, cross the
// width of the field at every length, and each breaks into display lines exactly as the
// field's own layout breaks it, whether or not the field had laid it out before.
TEST_F(PlatformDialog, MemoLinesBreakAsTheFieldLaysThemOut) {
    script("MEMO")
        .inspect([](TDialog& d) {
            std::string text;
            // 224 characters in 64 lengths give 14336 paragraphs.
            for (int b = 0x20; b <= 0xFF; ++b)
                for (size_t k = 1; k <= 64; ++k)
                    text += std::string(k, static_cast<char>(b)) + "\r\n";
            // These put a blank before the long word, so a line can break between words as well as
            // inside one.
            for (size_t k = 1; k <= 64; ++k) text += "Wm " + std::string(k, 'W') + "\r\n";
            text += "Ende";
            d.SendDlgItemMessage(ids::id_memoeingabe, EM_LIMITTEXT, 0, 0);
            d.SetDlgItemText(ids::id_memoeingabe, text);
            // Read before the loop below forces any layout, so paragraphs that the field has not
            // laid out yet are covered too.
            const std::vector<std::string> lines = d.GetDlgItemLines(ids::id_memoeingabe);

            auto* field = qobject_cast<QPlainTextEdit*>(d.control(ids::id_memoeingabe));
            ASSERT_NE(field, nullptr);
            auto* layout =
                qobject_cast<QPlainTextDocumentLayout*>(field->document()->documentLayout());
            ASSERT_NE(layout, nullptr);
            std::vector<size_t> expected;
            bool wrapped = false;
            for (QTextBlock b = field->document()->begin(); b.isValid(); b = b.next()) {
                // A QPlainTextEdit lays out its paragraphs only when needed; without this call a
                // block might have no lines to count.
                layout->ensureBlockLayout(b);
                const QTextLayout* tl = b.layout();
                wrapped = wrapped || tl->lineCount() > 1;
                for (int i = 0; i < tl->lineCount(); ++i)
                    expected.push_back(static_cast<size_t>(tl->lineAt(i).textLength()));
            }
            // If no paragraph wrapped, equal lists would prove nothing about line breaks.
            EXPECT_TRUE(wrapped);
            // Lengths are enough: both sides split the same text in the same order, so equal
            // lengths mean equal breaks.
            std::vector<size_t> got;
            for (const std::string& l : lines) got.push_back(l.size());
            EXPECT_EQ(got, expected);
        })
        .press(ids::id_Cancel);
    dlg->Execute();
}

// A field that takes no input shows the dialog's background, as on Windows; made
// editable again it has the colours of a field to type in.
TEST_F(PlatformDialog, AReadOnlyFieldLooksReadOnly) {
    script("MEMO")
        .inspect([](TDialog& d) {
            auto* field = qobject_cast<QPlainTextEdit*>(d.control(ids::id_memoeingabe));
            ASSERT_NE(field, nullptr);
            const QColor editable = field->palette().color(QPalette::Base);
            // The two colours must differ at the start, or the comparison after EM_SETREADONLY
            // would hold without any change.
            ASSERT_NE(editable, field->palette().color(QPalette::Window));
            d.SendDlgItemMessage(ids::id_memoeingabe, EM_SETREADONLY, 1, 0);
            EXPECT_TRUE(field->isReadOnly());
            EXPECT_EQ(field->palette().color(QPalette::Base),
                      field->palette().color(QPalette::Window));
            d.SendDlgItemMessage(ids::id_memoeingabe, EM_SETREADONLY, 0, 0);
            EXPECT_FALSE(field->isReadOnly());
            EXPECT_EQ(field->palette().color(QPalette::Base), editable);
        })
        .press(ids::id_Cancel);
    dlg->Execute();
}

// "ä" is one character, the break two, "öü" two more: that reaches the limit of 5, so "xy" is
// refused. Counted as one, the break would have let the "x" in.
TEST_F(PlatformDialog, MemoLimitCountsALineBreakAsTwo) {
    script("MEMO")
        .inspect([](TDialog& d) { d.SendDlgItemMessage(ids::id_memoeingabe, EM_LIMITTEXT, 5, 0); })
        .type(ids::id_memoeingabe, "ä\nöüxy")
        .inspect([](TDialog& d) {
            char all[20];
            EXPECT_EQ(d.GetDlgItemText(ids::id_memoeingabe, all, sizeof all), 5);
            EXPECT_STREQ(all, "\xe4\r\n\xf6\xfc");
        })
        .press(ids::id_Cancel);
    dlg->Execute();
}

// Starts with one button checked in each of two groups, so a change in one group can be seen to
// leave the other alone.
class Sort : public TDialog {
  public:
    Sort() : TDialog(nullptr, "SORTIERUNG") {}
    void SetupWindow() override {
        CheckDlgButton(ids::id_sortTitel, 1);
        CheckDlgButton(ids::id_sortaufwaerts, 1);
    }
};

TEST_F(PlatformDialog, RadioGroupsExcludeWithinTheirGroupOnly) {
    dlg = std::make_unique<Sort>();
    person.expectDialog("SORTIERUNG")
        .check(ids::id_sortautor)
        .inspect([](TDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(ids::id_sortautor), 1u);
            EXPECT_EQ(d.IsDlgButtonChecked(ids::id_sortTitel), 0u);
            EXPECT_EQ(d.IsDlgButtonChecked(ids::id_sortaufwaerts), 1u);
            // Qt itself will not uncheck the checked button of an exclusive group; CheckDlgButton
            // must manage it all the same, as a program may clear a button without checking
            // another.
            d.CheckDlgButton(ids::id_sortaufwaerts, 0);
            EXPECT_EQ(d.IsDlgButtonChecked(ids::id_sortaufwaerts), 0u);
        })
        .press(ids::id_Ok);
    EXPECT_EQ(dlg->Execute(), 1);
}

// The arrow keys among the radio buttons of a group go by the template's order, as the
// dialogs always did, and check the button they land on.
struct ArrowCase {
    // Names the case in the test's name.
    const char* what;
    const char* dialog;
    int from;  // checked and focused before the keys
    std::vector<Qt::Key> keys;
    int to;               // focused and checked after them
    int unreachable = 0;  // a button of the group that is disabled, or 0
};

class ArrowKeys : public ::testing::TestWithParam<ArrowCase> {};

// Every group gets a checked button first, so the test sees both that the keys move the check in
// their own group and that the other groups keep theirs.
TEST_P(ArrowKeys, MoveWithinTheGroupInTemplateOrderAndCheckTheButton) {
    const ArrowCase& k = GetParam();
    testing::ensureQtApp();
    const resources::DialogTemplate* t = resources::findDialog(k.dialog);
    ASSERT_NE(t, nullptr);
    std::map<int, int> groupOf;       // radio button → its group
    std::map<int, int> firstOfGroup;  // group → its first button, checked at the start
    for (const resources::ControlTemplate& c : t->controls) {
        if (c.kind != resources::ControlKind::RadioButton) continue;
        groupOf[c.id] = c.radioGroup;
        // try_emplace keeps the entry that is already there, so the first button of each group in
        // template order stays.
        firstOfGroup.try_emplace(c.radioGroup, c.id);
    }
    TDialog dlg(nullptr, k.dialog);
    ScriptedUser person;
    person.expectDialog(k.dialog)
        .inspect([&](TDialog& d) {
            for (const auto& [group, id] : firstOfGroup) d.CheckDlgButton(id, 1);
            // Must follow the loop above: if k.from is not the first of its group, this check
            // takes over from that first button.
            d.CheckDlgButton(k.from, 1);
            if (k.unreachable != 0) d.control(k.unreachable)->setEnabled(false);
            d.FocusDlgItem(k.from);
            // The focus is asked for anew before each key, because the key before may have moved
            // it to another button.
            for (Qt::Key key : k.keys) QTest::keyClick(d.widget()->focusWidget(), key);

            EXPECT_EQ(d.widget()->focusWidget(), d.control(k.to));
            for (const auto& [id, group] : groupOf) {
                // The one button that should be checked in this group: the target in the group of
                // the keys, the first button in any other.
                const int on = group == groupOf.at(k.to) ? k.to : firstOfGroup.at(group);
                EXPECT_EQ(d.IsDlgButtonChecked(id), id == on ? 1u : 0u) << "button " << id;
            }
        })
        .press(ids::id_Cancel);
    EXPECT_EQ(dlg.Execute(), 2);
}

using namespace ids;
using Keys = std::vector<Qt::Key>;
constexpr Qt::Key up = Qt::Key_Up, down = Qt::Key_Down, left = Qt::Key_Left, right = Qt::Key_Right;

// In a group of two, up and down land on the same button, so only the four in "DRUCKEN" tell the
// directions apart. Their order is id_aktiverDs, id_SucheDrucken, id_allesDrucken,
// id_aktiverDsMemo: three times up from id_allesDrucken passes id_SucheDrucken and id_aktiverDs
// and wraps round to id_aktiverDsMemo. In the last case id_SucheDrucken is disabled, so one key
// down goes from the first to the third.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArrowKeys,
    ::testing::Values(
        // "Titel" comes first though it stands below "Autor".
        ArrowCase{"SortTitleDownToAuthor", "SORTIERUNG", id_sortTitel, Keys{down}, id_sortautor},
        ArrowCase{"SortTitleRightToAuthor", "SORTIERUNG", id_sortTitel, Keys{right}, id_sortautor},
        ArrowCase{"SortTitleUpRoundToAuthor", "SORTIERUNG", id_sortTitel, Keys{up}, id_sortautor},
        ArrowCase{"SortAuthorDownRoundToTitle", "SORTIERUNG", id_sortautor, Keys{down},
                  id_sortTitel},
        ArrowCase{"SortAscendingDownToDescending", "SORTIERUNG", id_sortaufwaerts, Keys{down},
                  id_sortabwaerts},
        ArrowCase{"SortDescendingLeftToAscending", "SORTIERUNG", id_sortabwaerts, Keys{left},
                  id_sortaufwaerts},
        ArrowCase{"SortDirectionThereAndBack", "SORTIERUNG", id_sortaufwaerts,
                  Keys{down, up, down, down}, id_sortaufwaerts},
        ArrowCase{"SearchAllDownToAny", "SUCHEN", id_und, Keys{down}, id_oder},
        ArrowCase{"SearchAnyDownRoundToAll", "SUCHEN", id_oder, Keys{down}, id_und},
        ArrowCase{"SearchAllLeftRoundToAny", "SUCHEN", id_und, Keys{left}, id_oder},
        // The fourth choice comes after the push buttons, which the keys pass over.
        ArrowCase{"PrintAllDownPastTheButtonsToWithMemo", "DRUCKEN", id_allesDrucken, Keys{down},
                  id_aktiverDsMemo},
        ArrowCase{"PrintWithMemoDownRoundToCurrent", "DRUCKEN", id_aktiverDsMemo, Keys{down},
                  id_aktiverDs},
        ArrowCase{"PrintAllUpThreeTimesRoundToWithMemo", "DRUCKEN", id_allesDrucken,
                  Keys{up, up, up}, id_aktiverDsMemo},
        ArrowCase{"PrintCurrentDownOverADisabledButton", "DRUCKEN", id_aktiverDs, Keys{down},
                  id_allesDrucken, id_SucheDrucken}),
    testnames::by(&ArrowCase::what));

}  // namespace
}  // namespace platform
