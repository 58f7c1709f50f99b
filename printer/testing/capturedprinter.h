// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A print job captured instead of printed, for tests. It lays the text out with the
// printer's own rules on pages of a fixed number of columns and rows (every character
// one column wide, so a tab advances to the next multiple of eight columns), and keeps
// what was written, as written, line by line.

#include <memory>
#include <string>
#include <vector>

#include "printer/textlayout.h"
#include "printer/textprinter.h"

namespace platform {

struct CapturedJob {
    std::string title;  // Windows-1252
    bool opened = false;
    bool closed = false;
    std::string text;  // every byte written, line ends as CR LF
    // The laid-out pages: each a list of rows, tabs and gaps filled with blanks; a page
    // ends with its last row that holds text.
    std::vector<std::vector<std::string>> pages;

    // The text as written, split at its line ends (a final unterminated line included).
    std::vector<std::string> lines() const;
};

class CapturedPrinter : public TextPrinter {
  public:
    explicit CapturedPrinter(int columns = 80, int rows = 66);
    ~CapturedPrinter() override;

    // When unavailable, assign fails as it does without a default printer.
    void setAvailable(bool available) { available_ = available; }

    bool assign() override;
    void title(std::string_view t) override;
    bool open() override;
    void write(std::string_view text) override;
    void lineEnd() override;
    bool close() override;

    // Every job opened so far, in order; the last one may still be open.
    const std::vector<CapturedJob>& jobs() const { return jobs_; }
    const CapturedJob& lastJob() const;

  private:
    class Pages;
    int columns_, rows_;
    bool available_ = true;
    bool assigned_ = false;
    std::string title_;
    std::vector<CapturedJob> jobs_;
    std::unique_ptr<Pages> pages_;
    std::unique_ptr<TextLayout> layout_;
};

}  // namespace platform
