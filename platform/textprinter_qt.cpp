// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/textprinter_qt.h"

#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <array>
#include <optional>
#include <utility>

#include "model/cp1252.h"
#include "printer/textlayout.h"

namespace platform {

// One print job from assign to close: the printer, the painter on it and the layout.
struct QtTextPrinter::Job : TextSink {
    // Set only when the job made its printer itself; on a caller's printer it stays null, and that
    // printer must outlive the job. It stands before painter, so the painter is destroyed first,
    // while its device still exists.
    std::unique_ptr<QPrinter> own;
    QPrinter& printer;
    QPainter painter;
    // Empty until begin() succeeds, which write, lineEnd and close take as the sign of an open
    // job.
    std::optional<TextLayout> layout;
    int ascent = 0;
    bool failed = false;

    explicit Job(std::unique_ptr<QPrinter> p) : own(std::move(p)), printer(*own) {}
    explicit Job(QPrinter& target) : printer(target) {}

    void newPage() override {
        // The sink has no way to return an error here, so it is kept for close() to report.
        if (!printer.newPage()) failed = true;
    }
    void place(int x, int y, std::string_view run) override {
        // drawText wants the baseline, y is the top of the line: with an ascent of 80, a run at y
        // 0 is drawn at 80.
        painter.drawText(x, y + ascent, QString::fromStdString(model::cp1252ToUtf8(run)));
    }

    bool begin() {
        if (!painter.begin(&printer)) return false;
        QFont font(QStringLiteral("Courier"));
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
        font.setPointSize(10);
        painter.setFont(font);
        // Asked of the painter once it is active on the printer, so the metrics are in the
        // printer's dots, not the screen's.
        const QFontMetrics fm = painter.fontMetrics();
        ascent = fm.ascent();
        // Advance widths of the 256 Windows-1252 characters, measured once.
        std::array<int, 256> advance{};
        for (int b = 0; b < 256; ++b) {
            const char32_t u = model::cp1252ToUnicode(static_cast<unsigned char>(b));
            // A byte that maps to 0 is measured as the replacement character. The length 1 is
            // needed because u has no terminator.
            advance[b] = fm.horizontalAdvance(QString::fromUcs4(u ? &u : U"\uFFFD", 1));
        }
        const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
        // The width table is captured by copy, as the local array is gone when begin() returns.
        layout.emplace(
            PageGeometry{area.width(), area.height(), fm.lineSpacing(), 8 * fm.averageCharWidth()},
            [advance](unsigned char c) { return advance[c]; }, *this);
        return true;
    }
};

QtTextPrinter::QtTextPrinter() = default;
QtTextPrinter::QtTextPrinter(QPrinter* target) : target_(target) {}
QtTextPrinter::~QtTextPrinter() = default;

// An output file wins over a printer name. A printer that is not found returns false before
// anything is changed.
bool applyChoice(const PrinterChoice& choice, QPrinter& printer) {
    if (!choice.outputFile.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(choice.outputFile));
    } else {
        const QPrinterInfo info =
            choice.printer.empty()
                ? QPrinterInfo::defaultPrinter()
                : QPrinterInfo::printerInfo(QString::fromStdString(choice.printer));
        if (info.isNull()) return false;
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(info.printerName());
    }
    // An empty or unknown paper key leaves the page size as it was; "A4" stops the loop at
    // QPageSize::A4.
    if (!choice.paper.empty()) {
        const QString key = QString::fromStdString(choice.paper);
        for (int i = 0; i <= int(QPageSize::LastPageSize); ++i) {
            const auto id = static_cast<QPageSize::PageSizeId>(i);
            if (QPageSize::key(id) == key) {
                printer.setPageSize(QPageSize(id));
                break;
            }
        }
    }
    printer.setPageOrientation(choice.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    return printer.isValid();
}

PrinterChoice choiceOf(const QPrinter& printer) {
    PrinterChoice c;
    // A PDF without a file name falls to the printer branch, since applyChoice reads an empty
    // outputFile as "use a printer".
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        c.outputFile = printer.outputFileName().toStdString();
    else
        c.printer = printer.printerName().toStdString();
    c.paper = QPageSize::key(printer.pageLayout().pageSize().id()).toStdString();
    c.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    return c;
}

bool QtTextPrinter::assign() {
    // A job that was never closed is dropped first, so after a failure below open() finds none and
    // returns false.
    job_.reset();
    if (target_ != nullptr) {
        job_ = std::make_unique<Job>(*target_);
        return true;
    }
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (const PrinterChoice* choice = chosenPrinter()) {
        // No fallback to the default printer when the chosen one cannot be used.
        if (!applyChoice(*choice, *printer)) return false;
    } else {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) return false;
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        if (!printer->isValid()) return false;
    }
    job_ = std::make_unique<Job>(std::move(printer));
    return true;
}

void QtTextPrinter::title(std::string_view t) {
    title_ = model::cp1252ToUtf8(t);
}

bool QtTextPrinter::open() {
    if (!job_ || job_->painter.isActive()) return false;
    // Must come before the painter begins, so a title set after open() counts only for the next
    // job.
    job_->printer.setDocName(QString::fromStdString(title_));
    if (!job_->begin()) {
        // After a failed start assign() has to run again.
        job_.reset();
        return false;
    }
    return true;
}

void QtTextPrinter::write(std::string_view text) {
    if (job_ && job_->layout) job_->layout->write(text);
}

void QtTextPrinter::lineEnd() {
    if (job_ && job_->layout) job_->layout->lineEnd();
}

bool QtTextPrinter::close() {
    if (!job_ || !job_->layout) return false;
    job_->layout->finish();
    // end() stands first so that it runs even when a page has failed.
    const bool ok = job_->painter.end() && !job_->failed;
    job_.reset();
    return ok;
}

TextPrinter& systemPrinter() {
    // Made on first use and kept to the end: a job left open at exit must not be torn
    // down after the application object is gone.
    static QtTextPrinter* const system = new QtTextPrinter;
    return *system;
}

}  // namespace platform
