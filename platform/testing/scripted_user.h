// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A person played by a test. The script is one sequence of steps; every modal step
// the program takes consumes the next ones:
//
//   platform::testing::ScriptedUser person;   // in place until it ends
//   person.expectDialog("Zugangsprüfung").type(280, "geheim").press(1)
//         .expectMessage("Passwort stimmt nicht!", "Fehler", MB_ICONSTOP).answer(IDOK)
//         .press(2);
//
// Texts in the script are UTF-8. The dialogs are the real widgets: typing sends key
// events to the control, so limits, the code-page filter and the echo are the real
// ones. A modal step the script does not expect fails the test, names the dialog's
// caption or the message's text and caption, and ends the dialog with 2 (a message
// box answers IDCANCEL), so the test runs to its end. The destructor fails the test
// when steps are left over.

#include <QImage>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "printer/testing/capturedprinter.h"

namespace platform::testing {

class ScriptedUser : public User {
  public:
    ScriptedUser();
    ~ScriptedUser() override;

    // A dialog, named by its caption or its resource name.
    ScriptedUser& expectDialog(std::string_view captionOrName);
    ScriptedUser& type(int id, std::string_view text);  // key by key
    ScriptedUser& clear(int id);
    ScriptedUser& check(int id);  // clicks a radio button
    ScriptedUser& press(int id);  // clicks a push button
    ScriptedUser& inspect(std::function<void(TDialog&)> look);
    // A message box; style is compared as well. Answered with IDOK unless answer() follows.
    ScriptedUser& expectMessage(std::string_view text, std::string_view caption, unsigned style);
    ScriptedUser& answer(int result);
    // A file dialog; choose() names the path it returns, cancel() cancels it.
    ScriptedUser& expectFileDialog(FileDialogKind kind);
    ScriptedUser& choose(std::string_view path);
    // The file dialog opens on this name or pattern (a folder may come first).
    ScriptedUser& startingAt(std::string_view path);
    // The printer dialog; choosePrinter() names what OK returns, cancel() cancels it.
    ScriptedUser& expectPrinterDialog();
    ScriptedUser& choosePrinter(const PrinterChoice& choice);
    ScriptedUser& cancel();  // a file or printer dialog
    // A print preview: the report is printed on a captured printer, and look sees its
    // jobs (one each time the view asks for its pages).
    ScriptedUser& expectPrintPreview(std::function<void(const std::vector<CapturedJob>&)> look);

    bool done() const { return steps_.empty(); }

    int messageBox(TWindow* owner, std::string_view text, std::string_view caption,
                   unsigned style) override;
    int runDialog(TDialog& dlg) override;
    bool fileDialog(TWindow* owner, FileDialogKind kind, std::string& path) override;
    bool printerDialog(TWindow* owner, PrinterChoice& choice) override;
    void printPreview(TWindow* owner, const std::function<void()>& report) override;

    struct Step {
        enum Kind {
            Dialog,
            Type,
            Clear,
            Check,
            Press,
            Inspect,
            Message,
            File,
            Printer,
            Preview
        } kind = Dialog;
        std::string text{};     // caption or name, typed text, message text, chosen path
        std::string caption{};  // of a message
        int id = 0;             // control id; a message's answer
        unsigned style = 0;
        FileDialogKind fileKind = FileDialogKind::Open;
        bool chosen = false;  // a file dialog returns a path, a printer dialog a choice
        std::optional<std::string> start{};  // what a file dialog must open on
        std::function<void(TDialog&)> look{};
        PrinterChoice printer{};
        std::function<void(const std::vector<CapturedJob>&)> preview{};
    };

  private:
    ScriptedUser& add(Step s);
    ScriptedUser& onControl(Step::Kind kind, int id, std::string_view text);
    Step* last(Step::Kind kind, const char* call);
    bool act(TDialog& dlg, const Step& s);
    User* previous_;  // put back when the script ends
    std::deque<Step> steps_;
};

// A fixed system date for as long as it lives; the clock before it comes back after.
class FixedClock : public Clock {
  public:
    FixedClock(int year, int month, int day);
    ~FixedClock() override;
    SystemDate today() override { return date_; }

  private:
    SystemDate date_;
    Clock* previous_ = nullptr;
};

// Sends key events for every character of text (UTF-8) to the widget.
void typeInto(QWidget* w, std::string_view text);

}  // namespace platform::testing
