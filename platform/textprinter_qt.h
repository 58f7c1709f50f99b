// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's default printer as a text device, on Qt's printing support.
//
// The font is a fixed-pitch 10-point face (Courier-like, as a printer's own font
// usually is), scaled to the printer's resolution; its average character width sets the
// tab width (eight of them) and its line spacing the distance between lines.

#include <memory>
#include <string>

#include "printer/textprinter.h"

class QPrinter;

namespace platform {

class QtTextPrinter : public TextPrinter {
  public:
    QtTextPrinter();
    // Prints on target (a print preview's pages) instead of the chosen or default printer.
    explicit QtTextPrinter(QPrinter* target);
    ~QtTextPrinter() override;

    // The printer chosen for this run, else the default one; false when there is none.
    bool assign() override;
    void title(std::string_view t) override;
    bool open() override;  // false when the job cannot start
    void write(std::string_view text) override;
    void lineEnd() override;
    bool close() override;  // false when a page or the job could not be finished

  private:
    struct Job;
    std::string title_;  // UTF-8
    QPrinter* target_ = nullptr;
    std::unique_ptr<Job> job_;
};

// Sets printer up as the choice says; false when its printer does not exist (any more).
bool applyChoice(const PrinterChoice& choice, QPrinter& printer);
// What printer is set to now, as a choice.
PrinterChoice choiceOf(const QPrinter& printer);

// The one printer of the system, which the application puts behind defaultPrinter().
TextPrinter& systemPrinter();

}  // namespace platform
