// SPDX-License-Identifier: GPL-3.0-or-later
#include "printer/textprinter.h"

#include <optional>

namespace platform {

namespace {

// What prints when nothing can: the job cannot even be assigned, so a report says so.
class NoPrinter : public TextPrinter {
  public:
    bool assign() override { return false; }
    void title(std::string_view) override {}
    bool open() override { return false; }
    void write(std::string_view) override {}
    void lineEnd() override {}
    bool close() override { return false; }
};

// Not owned here; while set it hides system, and null lets system through again.
TextPrinter* chosen = nullptr;
std::optional<PrinterChoice> choice;
TextPrinter* system = nullptr;

}  // namespace

TextPrinter& defaultPrinter() {
    static NoPrinter none;
    // Decided afresh on each call, so a reference fetched earlier does not follow a later
    // setPrinter or setSystemPrinter.
    if (chosen) return *chosen;
    return system ? *system : static_cast<TextPrinter&>(none);
}

TextPrinter* setPrinter(TextPrinter* p) {
    TextPrinter* before = chosen;
    chosen = p;
    return before;
}

const PrinterChoice* chosenPrinter() {
    // The pointer leads into choice itself: a later choosePrinter changes what it shows, and after
    // forgetPrinterChoice it must not be used.
    return choice ? &*choice : nullptr;
}

void choosePrinter(const PrinterChoice& c) {
    choice = c;
}

void forgetPrinterChoice() {
    choice.reset();
}

void setSystemPrinter(TextPrinter* p) {
    system = p;
}

}  // namespace platform
