// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The default printer as a text device. No Qt here: the report engine prints through
// this interface and builds and is tested without the windowing platform, which puts
// the system's printer behind it when the application starts.

#include <string>
#include <string_view>

namespace platform {

class TextPrinter {
  public:
    virtual ~TextPrinter() = default;
    virtual bool assign() = 0;                      // bind to the default printer
    virtual void title(std::string_view t) = 0;     // the print job's title
    virtual bool open() = 0;                        // starts the job
    virtual void write(std::string_view text) = 0;  // Windows-1252; CR LF ends a line
    virtual void lineEnd() = 0;
    virtual bool close() = 0;  // ends the last page and the job
};

// The printer and paper that the user chose for this run of the program.
struct PrinterChoice {
    std::string printer;     // the printer's name; empty: the system's default printer
    std::string outputFile;  // a PDF file to print into instead (UTF-8 path); empty: none
    std::string paper;       // the paper's size by its key ("A4", "Letter"); empty: the printer's
    bool landscape = false;

    bool operator==(const PrinterChoice&) const = default;
};
// The choice in force; nullptr while none was made: the reports go to the default printer.
const PrinterChoice* chosenPrinter();
// Keeps c until the program ends (or the next choice).
void choosePrinter(const PrinterChoice& c);
// Forgets the choice (the next job goes to the default printer again); for tests.
void forgetPrinterChoice();

// The printer chosen with setPrinter, else the system's; without either, a printer
// that cannot be assigned.
TextPrinter& defaultPrinter();
// Chooses the printer (nullptr: the system's) and returns the one chosen before.
TextPrinter* setPrinter(TextPrinter* p);
// The system's default printer, which the windowing platform provides; the caller
// keeps it alive for as long as it is set.
void setSystemPrinter(TextPrinter* p);

}  // namespace platform
