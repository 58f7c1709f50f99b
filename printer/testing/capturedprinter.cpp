// SPDX-License-Identifier: GPL-3.0-or-later
#include "printer/testing/capturedprinter.h"

#include <stdexcept>

namespace platform {

// Records print jobs in memory: each write goes into the job's raw text and through a TextLayout,
// whose runs come back to a sink that builds rows of characters. The calls run assign, open,
// writes, close. The layout exists only while a job is open, so writes outside one are dropped.
std::vector<std::string> CapturedJob::lines() const {
    std::vector<std::string> out;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            out.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    // "a\r\n\r\nb" gives "a", "" and "b"; a final line end adds no empty line.
    if (!line.empty()) out.push_back(line);
    return out;
}

// Collects the placed runs of the open job as rows of characters.
class CapturedPrinter::Pages : public TextSink {
  public:
    explicit Pages(CapturedJob& job) : job_(job) { job_.pages.emplace_back(); }
    void newPage() override { job_.pages.emplace_back(); }
    void place(int x, int y, std::string_view run) override {
        auto& rows = job_.pages.back();
        if (rows.size() <= static_cast<size_t>(y)) rows.resize(y + 1);
        std::string& row = rows[y];
        // A run at column 8 after "abc" first pads the row with five blanks.
        if (row.size() < static_cast<size_t>(x)) row.resize(x, ' ');
        row.replace(x, run.size(), run);
    }

  private:
    CapturedJob& job_;
};

CapturedPrinter::CapturedPrinter(int columns, int rows) : columns_(columns), rows_(rows) {}
CapturedPrinter::~CapturedPrinter() = default;

bool CapturedPrinter::assign() {
    assigned_ = available_;
    return assigned_;
}

void CapturedPrinter::title(std::string_view t) {
    title_ = t;
}

bool CapturedPrinter::open() {
    // Refusing a second open during a job also keeps jobs_ from growing and moving the job the
    // sink refers to.
    if (!assigned_ || layout_) return false;
    CapturedJob& job = jobs_.emplace_back();
    job.title = title_;
    job.opened = true;
    pages_ = std::make_unique<Pages>(job);
    layout_ = std::make_unique<TextLayout>(
        PageGeometry{columns_, rows_, 1, 8}, [](unsigned char) { return 1; }, *pages_);
    return true;
}

void CapturedPrinter::write(std::string_view text) {
    if (!layout_) return;
    jobs_.back().text += text;
    layout_->write(text);
}

void CapturedPrinter::lineEnd() {
    if (!layout_) return;
    jobs_.back().text += "\r\n";
    layout_->lineEnd();
}

bool CapturedPrinter::close() {
    if (!layout_) return false;
    // The last unterminated line reaches the pages only here.
    layout_->finish();
    jobs_.back().closed = true;
    // The layout was built on the sink, so it goes first.
    layout_.reset();
    pages_.reset();
    // The next job needs a new assign.
    assigned_ = false;
    return true;
}

const CapturedJob& CapturedPrinter::lastJob() const {
    if (jobs_.empty()) throw std::logic_error("no print job was opened");
    return jobs_.back();
}

}  // namespace platform
