// SPDX-License-Identifier: GPL-3.0-or-later
// One real print job through CUPS to the PDF printer: the job must arrive with its
// title, and its text must read back from the PDF that the printer writes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QPrinterInfo>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "model/cp1252.h"
#include "platform/textprinter_qt.h"

namespace {

namespace fs = std::filesystem;

std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// The blank-separated words of the first line that contains what.
std::vector<std::string> wordsOfLineWith(const std::string& text, const std::string& what) {
    std::istringstream lines(text);
    std::vector<std::string> words;
    for (std::string line; std::getline(lines, line);) {
        if (line.find(what) == std::string::npos) continue;
        std::istringstream in(line);
        for (std::string w; in >> w;) words.push_back(w);
        break;
    }
    return words;
}

// Where cups-pdf puts its files: the job owner's ~/PDF, or the spool for anonymous jobs.
std::vector<fs::path> outputDirs() {
    std::vector<fs::path> dirs;
    if (const char* home = std::getenv("HOME")) dirs.emplace_back(fs::path(home) / "PDF");
    dirs.emplace_back("/root/PDF");
    dirs.emplace_back("/var/spool/cups-pdf");
    return dirs;
}

fs::path findPdf(const std::string& title) {
    for (const fs::path& dir : outputDirs()) {
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.find(title) != std::string::npos && it->path().extension() == ".pdf")
                return it->path();
        }
    }
    return {};
}

TEST(CupsPrinter, JobArrivesWithTitleAndText) {
    int argc = 1;
    char name[] = "printer_tests";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    if (QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "no default printer: CUPS is not running or has no printer set up";
    const std::string device = run(
        "lpstat -v " + QPrinterInfo::defaultPrinter().printerName().toStdString() + " 2>/dev/null");
    if (device.find("cups-pdf:") == std::string::npos)
        GTEST_SKIP() << "the default printer is not the PDF printer (cups-pdf): " << device;
    if (run("command -v pdftotext").empty()) GTEST_SKIP() << "pdftotext is not installed";

    const std::string title =
        "QuilloraTest" + std::to_string(getpid()) + "x" +
        std::to_string(std::chrono::system_clock::now().time_since_epoch().count());

    platform::QtTextPrinter printer;
    ASSERT_TRUE(printer.assign());
    printer.title(title);
    ASSERT_TRUE(printer.open());
    printer.write("Titel, Autor & Verlag");
    printer.lineEnd();
    printer.write(*model::utf8ToCp1252("Bücher  Müller  Größe\r\n"));
    printer.write("Memo :        :");
    printer.lineEnd();
    // A line far wider than the page continues on the next; a hundred more lines fill
    // the first page and go on to a second one.
    printer.write(std::string(150, 'x'));
    printer.lineEnd();
    for (int i = 1; i <= 100; ++i) {
        printer.write("Zeile " + std::to_string(i));
        printer.lineEnd();
    }
    ASSERT_TRUE(printer.close());

    // The PDF printer writes its file some moments after the job was handed over.
    fs::path pdf;
    std::string text;
    for (int i = 0; i < 100 && text.find("Zeile 100") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (pdf.empty()) pdf = findPdf(title);
        if (!pdf.empty()) text = run("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
    }
    ASSERT_FALSE(pdf.empty()) << "no PDF named after the job title " << title;
    EXPECT_NE(text.find("Titel, Autor & Verlag"), std::string::npos) << text;
    // The text extractor may close up runs of blanks between words.
    EXPECT_EQ(wordsOfLineWith(text, "Bücher"),
              (std::vector<std::string>{"Bücher", "Müller", "Größe"}))
        << text;
    EXPECT_NE(text.find("Memo :        :"), std::string::npos) << text;
    // Three lines, one below the other, in that order.
    EXPECT_LT(text.find("Titel, Autor"), text.find("Bücher"));
    EXPECT_LT(text.find("Bücher"), text.find("Memo :"));
    const std::size_t wide = text.find('x');
    ASSERT_NE(wide, std::string::npos) << text;
    const std::size_t firstPart = text.find_first_not_of('x', wide) - wide;
    EXPECT_GT(firstPart, 20u);
    EXPECT_LT(firstPart, 150u);
    EXPECT_NE(text.find("Zeile 100"), std::string::npos) << text;
    const std::string info = run("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    EXPECT_NE(info.find(title), std::string::npos) << info;
    EXPECT_EQ(wordsOfLineWith(info, "Pages:"), (std::vector<std::string>{"Pages:", "2"})) << info;
    fs::remove(pdf);
}

// The printer chosen for the run ("Drucker einrichten…") takes the jobs: here a PDF file
// on A5 paper across, which the job must fill with its text and its paper.
TEST(ChosenPrinter, APdfFileOnItsPaperTakesTheJob) {
    int argc = 1;
    char name[] = "printer_tests";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    if (run("command -v pdftotext").empty()) GTEST_SKIP() << "pdftotext is not installed";
    const fs::path pdf =
        fs::temp_directory_path() / ("quillora-chosen-" + std::to_string(getpid()) + ".pdf");
    platform::choosePrinter({"", pdf.string(), "A5", true});
    platform::QtTextPrinter printer;
    const bool assigned = printer.assign();
    if (assigned) {
        printer.title("Gesamt");
        EXPECT_TRUE(printer.open());
        printer.write("Titel, Autor & Verlag");
        printer.lineEnd();
        EXPECT_TRUE(printer.close());
    }
    // A printer that is no longer there takes nothing, rather than the default one.
    platform::choosePrinter({"Kein Drucker dieses Namens", "", "", false});
    EXPECT_FALSE(platform::QtTextPrinter().assign());
    platform::forgetPrinterChoice();
    ASSERT_TRUE(assigned);

    EXPECT_NE(run("pdftotext '" + pdf.string() + "' - 2>/dev/null").find("Titel, Autor & Verlag"),
              std::string::npos);
    const std::string info = run("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    EXPECT_NE(info.find("A5"), std::string::npos) << info;
    const std::vector<std::string> size = wordsOfLineWith(info, "Page size:");
    ASSERT_GE(size.size(), 5u) << info;
    EXPECT_GT(std::stod(size[2]), std::stod(size[4])) << "not across: " << info;
    fs::remove(pdf);
}

}  // namespace
