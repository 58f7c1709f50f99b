// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/testing/scripted_user.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "model/cp1252.h"

namespace platform::testing {

namespace {

// The program hands over Windows-1252 while the script holds UTF-8, so its texts are converted
// before they are compared or reported.
std::string utf8(std::string_view cp1252) {
    return model::cp1252ToUtf8(cp1252);
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: std::tolower is undefined for a negative char, which bytes from
               // 0x80 up can be.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Words a step for the failure messages; control steps show just their id, so typed text stays out
// of the test log.
std::string describe(const ScriptedUser::Step& s) {
    using K = ScriptedUser::Step;
    switch (s.kind) {
        case K::Dialog:
            return "the dialog \"" + s.text + "\"";
        case K::Message:
            return "the message \"" + s.text + "\" (\"" + s.caption + "\")";
        case K::File:
            return "a file dialog";
        case K::Printer:
            return "the printer dialog";
        case K::Preview:
            return "a print preview";
        case K::Type:
            return "typing into " + std::to_string(s.id);
        case K::Clear:
            return "clearing " + std::to_string(s.id);
        case K::Check:
            return "checking " + std::to_string(s.id);
        case K::Press:
            return "pressing " + std::to_string(s.id);
        case K::Inspect:
            return "a look at the dialog";
    }
    return {};
}

std::string nextStep(const std::deque<ScriptedUser::Step>& steps) {
    return steps.empty() ? "the end of the script" : describe(steps.front());
}

}  // namespace

// Takes over as the current user and keeps the one before, which the destructor puts back; nested
// scripts must therefore end in reverse order.
ScriptedUser::ScriptedUser() : previous_(setUser(this)) {}

ScriptedUser::~ScriptedUser() {
    setUser(previous_);
    if (!steps_.empty()) ADD_FAILURE() << "the script was not used up; next: " << nextStep(steps_);
}

ScriptedUser& ScriptedUser::add(Step s) {
    steps_.push_back(std::move(s));
    return *this;
}

// Finds the step that a call such as answer() or choose() refines: the newest one, provided it has
// the right kind. Otherwise the test fails and the callers, on nullptr, leave the script
// unchanged. The pointer is for immediate use, as it refers into steps_.
ScriptedUser::Step* ScriptedUser::last(Step::Kind kind, const char* call) {
    if (steps_.empty() || steps_.back().kind != kind) {
        ADD_FAILURE() << call << " follows no step it belongs to";
        return nullptr;
    }
    return &steps_.back();
}

ScriptedUser& ScriptedUser::expectDialog(std::string_view captionOrName) {
    return add({Step::Dialog, std::string(captionOrName)});
}
ScriptedUser& ScriptedUser::onControl(Step::Kind kind, int id, std::string_view text) {
    Step s{kind, std::string(text)};
    s.id = id;
    return add(std::move(s));
}
ScriptedUser& ScriptedUser::type(int id, std::string_view text) {
    return onControl(Step::Type, id, text);
}
ScriptedUser& ScriptedUser::clear(int id) {
    return onControl(Step::Clear, id, {});
}
ScriptedUser& ScriptedUser::check(int id) {
    return onControl(Step::Check, id, {});
}
ScriptedUser& ScriptedUser::press(int id) {
    return onControl(Step::Press, id, {});
}
ScriptedUser& ScriptedUser::inspect(std::function<void(TDialog&)> look) {
    Step s{Step::Inspect};
    s.look = std::move(look);
    return add(std::move(s));
}
ScriptedUser& ScriptedUser::expectMessage(std::string_view text, std::string_view caption,
                                          unsigned style) {
    Step s{Step::Message, std::string(text), std::string(caption)};
    s.style = style;
    // For a message, id holds the answer rather than a control; IDOK stands until answer()
    // replaces it.
    s.id = IDOK;
    return add(std::move(s));
}
ScriptedUser& ScriptedUser::answer(int result) {
    if (Step* s = last(Step::Message, "answer()")) s->id = result;
    return *this;
}
ScriptedUser& ScriptedUser::expectFileDialog(FileDialogKind kind) {
    Step s{Step::File};
    s.fileKind = kind;
    return add(std::move(s));
}
// Sets path and chosen together; a file dialog step without choose() keeps chosen false and so
// counts as cancelled.
ScriptedUser& ScriptedUser::choose(std::string_view path) {
    if (Step* s = last(Step::File, "choose()")) {
        s->text = std::string(path);
        s->chosen = true;
    }
    return *this;
}
ScriptedUser& ScriptedUser::startingAt(std::string_view path) {
    if (Step* s = last(Step::File, "startingAt()")) s->start = std::string(path);
    return *this;
}
ScriptedUser& ScriptedUser::expectPrinterDialog() {
    return add({Step::Printer});
}
ScriptedUser& ScriptedUser::choosePrinter(const PrinterChoice& choice) {
    if (Step* s = last(Step::Printer, "choosePrinter()")) {
        s->printer = choice;
        s->chosen = true;
    }
    return *this;
}
ScriptedUser& ScriptedUser::cancel() {
    // Anything but a printer step is treated as a file step, so a misplaced cancel() is reported
    // by last().
    const Step::Kind kind =
        !steps_.empty() && steps_.back().kind == Step::Printer ? Step::Printer : Step::File;
    if (Step* s = last(kind, "cancel()")) s->chosen = false;
    return *this;
}
ScriptedUser& ScriptedUser::expectPrintPreview(
    std::function<void(const std::vector<CapturedJob>&)> look) {
    Step s{Step::Preview};
    s.preview = std::move(look);
    return add(std::move(s));
}

// A step of another kind stays in the script, still due for its own call. A message step is used
// up even when its text, caption or style differs, so the script moves on past it.
int ScriptedUser::messageBox(TWindow*, std::string_view text, std::string_view caption,
                             unsigned style) {
    const std::string t = utf8(text), c = utf8(caption);
    if (steps_.empty() || steps_.front().kind != Step::Message) {
        ADD_FAILURE() << "unexpected message \"" << t << "\" (caption \"" << c
                      << "\"); the script expects " << nextStep(steps_);
        return IDCANCEL;
    }
    // Copied before pop_front() destroys the original; the other handlers do the same.
    const Step s = steps_.front();
    steps_.pop_front();
    if (s.text != t || s.caption != c || s.style != style) {
        ADD_FAILURE() << "unexpected message \"" << t << "\" (caption \"" << c << "\", style "
                      << style << "); the script expects " << describe(s) << " (style " << s.style
                      << ")";
        return IDCANCEL;
    }
    return s.id;
}

bool ScriptedUser::fileDialog(TWindow*, FileDialogKind kind, std::string& path) {
    const char* name = kind == FileDialogKind::Open     ? "open"
                       : kind == FileDialogKind::Save   ? "save"
                       : kind == FileDialogKind::Import ? "import"
                                                        : "export";
    // The kind must match too: an expected Open dialog is not used up by a Save dialog.
    if (steps_.empty() || steps_.front().kind != Step::File || steps_.front().fileKind != kind) {
        ADD_FAILURE() << "unexpected " << name << " file dialog on \"" << path
                      << "\"; the script expects " << nextStep(steps_);
        return false;
    }
    const Step s = steps_.front();
    steps_.pop_front();
    if (s.start) {
        // EXPECT_EQ records a wrong start but does not stop, so the dialog still gives its
        // scripted answer.
        EXPECT_EQ(path, *s.start) << "the " << name << " file dialog's start";
    }
    // On cancel the caller's path keeps the value it came with.
    if (s.chosen) path = s.text;
    return s.chosen;
}

bool ScriptedUser::printerDialog(TWindow*, PrinterChoice& choice) {
    if (steps_.empty() || steps_.front().kind != Step::Printer) {
        ADD_FAILURE() << "unexpected printer dialog; the script expects " << nextStep(steps_);
        return false;
    }
    const Step s = steps_.front();
    steps_.pop_front();
    if (s.chosen) choice = s.printer;
    return s.chosen;
}

void ScriptedUser::printPreview(TWindow*, const std::function<void()>& report) {
    if (steps_.empty() || steps_.front().kind != Step::Preview) {
        ADD_FAILURE() << "unexpected print preview; the script expects " << nextStep(steps_);
        return;
    }
    const Step s = steps_.front();
    steps_.pop_front();
    CapturedPrinter pages;
    // While the report runs, its output goes to pages. The former printer must be back before
    // pages goes out of scope, or the current printer would point to a dead object.
    TextPrinter* before = setPrinter(&pages);
    report();
    setPrinter(before);
    if (s.preview) s.preview(pages.jobs());
}

// Plays the control steps that follow the dialog's own step until the dialog ends, then returns
// its end code. A step may open another modal window: its handler then takes its steps from the
// same queue, inside act(). With press(1), a message and press(2), messageBox uses up the message
// during the first press, and this loop goes on with press(2).
int ScriptedUser::runDialog(TDialog& dlg) {
    const std::string caption = utf8(dlg.caption());
    // The caption must match exactly, while the resource name may differ in case.
    if (steps_.empty() || steps_.front().kind != Step::Dialog ||
        (steps_.front().text != caption && !sameName(steps_.front().text, dlg.resourceName()))) {
        ADD_FAILURE() << "unexpected dialog \"" << caption << "\" (" << dlg.resourceName()
                      << "); the script expects " << nextStep(steps_);
        dlg.EndDlg(IDCANCEL);
        return IDCANCEL;
    }
    steps_.pop_front();
    // Shown like a modal dialog, so that layout, focus and key events are real.
    QWidget* w = dlg.widget();
    w->show();
    w->activateWindow();
    QApplication::processEvents();
    while (!dlg.ended()) {
        // The dialog is open, so just a control step or Inspect can come next. A modal step at the
        // front, or an empty script, means the dialog should have ended by now; cancelling it
        // keeps the loop from waiting forever.
        if (steps_.empty() || steps_.front().kind == Step::Dialog ||
            steps_.front().kind == Step::Message || steps_.front().kind == Step::File ||
            steps_.front().kind == Step::Printer || steps_.front().kind == Step::Preview) {
            ADD_FAILURE() << "the dialog \"" << caption << "\" is still open; the script expects "
                          << nextStep(steps_);
            dlg.EndDlg(IDCANCEL);
            break;
        }
        const Step s = steps_.front();
        // The step leaves the queue before it is carried out, because a window opened by act()
        // expects its own step at the front.
        steps_.pop_front();
        if (!act(dlg, s)) {
            dlg.EndDlg(IDCANCEL);
            break;
        }
    }
    w->hide();
    return dlg.endCode();
}

// Returns false when the control is missing, which makes runDialog cancel the dialog.
bool ScriptedUser::act(TDialog& dlg, const Step& s) {
    // Inspect concerns the dialog as a whole and has no control id, so it is handled before the
    // lookup.
    if (s.kind == Step::Inspect) {
        s.look(dlg);
        return true;
    }
    QWidget* c = dlg.control(s.id);
    if (c == nullptr) {
        ADD_FAILURE() << "the dialog \"" << utf8(dlg.caption()) << "\" has no control " << s.id
                      << " for " << describe(s);
        return false;
    }
    switch (s.kind) {
        case Step::Type:
            c->setFocus();
            typeInto(c, s.text);
            break;
        case Step::Clear:
            if (auto* e = qobject_cast<QLineEdit*>(c)) e->clear();
            if (auto* m = qobject_cast<QPlainTextEdit*>(c)) m->clear();
            break;
        case Step::Check:
        case Step::Press:
            // click() raises the button's usual signals and, as for a real person, does nothing on
            // a disabled button.
            if (auto* b = qobject_cast<QAbstractButton*>(c)) b->click();
            break;
        default:
            break;
    }
    return true;
}

void typeInto(QWidget* w, std::string_view text) {
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    for (qsizetype i = 0; i < s.size(); ++i) {
        QString ch(s[i]);
        // A character beyond U+FFFF takes two QChars; both go into one key event, since half a
        // pair is no character. U+1F600 is thus one key press with a text of size 2.
        if (s[i].isHighSurrogate() && i + 1 < s.size()) ch.append(s[++i]);
        int key = Qt::Key_unknown;
        // The Return key carries "\r" as its text, so a newline in the script is sent that way.
        if (ch == u"\n") {
            key = Qt::Key_Return;
            ch = QStringLiteral("\r");
        } else if (ch.size() == 1 && ch[0].toUpper().unicode() >= 'A' &&
                   ch[0].toUpper().unicode() <= 'Z') {
            // Qt's codes for the letter keys are those of the capitals: "a" is sent as key 0x41
            // with the text "a". A character such as "ü" keeps Key_unknown, and its text alone
            // says what was typed.
            key = ch[0].toUpper().unicode();
        } else if (ch.size() == 1 && ch[0].unicode() >= 0x20 && ch[0].unicode() < 0x7F) {
            key = ch[0].unicode();
        }
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, ch);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, ch);
        QApplication::sendEvent(w, &release);
    }
}

FixedClock::FixedClock(int year, int month, int day) {
    const QDate d(year, month, day);
    // Qt counts Monday as 1 to Sunday as 7; the remainder turns Sunday into 0 and leaves the other
    // days as they are.
    date_ = SystemDate{year, month, day, d.dayOfWeek() % 7};
    // Installed last, when date_ is ready to be asked for.
    previous_ = setClock(this);
}

// As with ScriptedUser, clocks that overlap must end in reverse order for the right one to come
// back.
FixedClock::~FixedClock() {
    setClock(previous_);
}

}  // namespace platform::testing
