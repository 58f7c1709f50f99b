// SPDX-License-Identifier: GPL-3.0-or-later
// Spreadsheets of text cells: what is written reads back as it was, and Calc keeps
// what a librarian typed (leading zeros, dates as text), with the header bold and
// frozen.

#include "tool/spreadsheet.h"

#include <quazip/quazipfile.h>
#include <QProcess>
#include <QStandardPaths>

#include "tests/tool/run.h"

namespace {

using tool::SheetKind;
using tooltest::Result;

const tool::SheetRows rows = {
    {"Titel", "ISBN", "Signatur", "Abgabedatum", "Memo"},
    {"  zwei  Blanks ", "0306406152", "001", "01.02.03", "Zeile 1\nZeile 2\n\nTab\tCR\rEnde"},
    {"\xC3\x9C"
     "ber \xE2\x82\xAC",
     "", "1e5", "=1+1", "<&>\"'"},
    {},
    {"nach einer leeren Zeile"},
};

// Rows as UTF-8, for comparing and printing.
std::vector<std::vector<std::string>> utf8(const tool::SheetRows& sheet) {
    std::vector<std::vector<std::string>> out;
    for (const auto& row : sheet) {
        out.emplace_back();
        for (const QString& cell : row) out.back().push_back(cell.toStdString());
    }
    return out;
}

class Sheets : public tooltest::Tool {};

class Spreadsheet : public tooltest::Tool,
                    public ::testing::WithParamInterface<std::pair<const char*, SheetKind>> {};

TEST_P(Spreadsheet, ReadsBackWhatItWrote) {
    const std::string path = dir.file(std::string("t.") + GetParam().first);
    const QByteArray bytes = tool::sheetFile(GetParam().second, rows);
    ASSERT_FALSE(bytes.isEmpty());
    write(std::string("t.") + GetParam().first, bytes.toStdString());
    const tool::Sheet sheet = tool::readSheet(path);
    EXPECT_EQ(sheet.error, "");
    EXPECT_EQ(utf8(sheet.rows), utf8(rows));
}

INSTANTIATE_TEST_SUITE_P(Cases, Spreadsheet,
                         ::testing::Values(std::pair{"ods", SheetKind::ods},
                                           std::pair{"xlsx", SheetKind::xlsx}),
                         [](const auto& info) { return std::string(info.param.first); });

TEST_F(Sheets, ASheetThatIsNoneSaysSo) {
    write("kein.ods", "Titel,Name\n");
    EXPECT_NE(tool::readSheet(dir.file("kein.ods")).error, "");
}

// The export as Calc reads it: the cells stay the texts they were, and the header
// row is bold, which Calc shows by carrying it into the file it saves. (A headless
// Calc has no view, so it saves no frozen rows of its own.)
class CalcSheets : public tooltest::Tool {
  protected:
    void SetUp() override {
        soffice = QStandardPaths::findExecutable("soffice").toStdString();
        if (soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
        fixture::Fields f;
        f.Titel = "Faust";
        f.Name = "Goethe";
        f.ISBN = "0306406152";
        f.Abgdatum = "01.02.03";
        f.signatur = "001";
        catalogue("k.lit", {.passwort = tooltest::scrambled("geheim")}, {f});
    }
    // Converts a file in the folder with Calc; the new file's path.
    std::string converted(const std::string& file, const char* to) {
        QProcess calc;
        calc.setWorkingDirectory(QString::fromStdString(dir.path().string()));
        calc.start(
            QString::fromStdString(soffice),
            {"-env:UserInstallation=file://" +
                 QString::fromStdString((dir.path() / "profile").string()),
             "--headless", "--convert-to", to, "--outdir", "out", QString::fromStdString(file)});
        calc.waitForFinished(120000);
        return dir.file("out/" + file.substr(0, file.find('.')) + "." + to);
    }
    std::string member(const std::string& zip, const char* name) {
        QuaZipFile f(QString::fromStdString(zip), name);
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }
    std::string soffice;
};

TEST_F(CalcSheets, KeepTheTextsAndTheBoldHeader) {
    for (const char* name : {"k.ods", "k.xlsx"}) {
        const Result r =
            tool({"--password-stdin", "export", "--output", name, "k.lit"}, "geheim\n");
        ASSERT_EQ(r.exit, 0) << r.err;
        EXPECT_EQ(fixture::readFile(converted(name, "csv")),
                  "Titel,Name,Vorname,Verlag,Diskriptor 1,Diskriptor 2,Diskriptor 3,Diskriptor "
                  "4,Diskriptor 5,ISBN,Abgabedatum,Signatur,Memo-Nr\n"
                  "Faust,Goethe,,,,,,,,0306406152,01.02.03,001,0\n")
            << name;
        std::filesystem::remove_all(dir.path() / "out");
    }
    // Saved by Calc in the other format, the header is still bold.
    const std::string xlsx = converted("k.ods", "xlsx");
    EXPECT_NE(member(xlsx, "xl/styles.xml").find("<b"), std::string::npos);
    std::filesystem::remove_all(dir.path() / "out");
    const std::string ods = converted("k.xlsx", "ods");
    EXPECT_NE(member(ods, "content.xml").find("fo:font-weight=\"bold\""), std::string::npos);
    EXPECT_EQ(member(ods, "content.xml").find("office:value-type=\"float\""), std::string::npos);
}

TEST_F(Sheets, ASheetTakesNoCsvOptions) {
    catalogue("k.lit", {.passwort = tooltest::scrambled("geheim")},
              {fixture::Fields{.Titel = "T"}});
    const Result r =
        tool({"--password-stdin", "export", "--separator", ";", "--output", "k.ods", "k.lit"},
             "geheim\n");
    EXPECT_EQ(r.exit, 1);
    EXPECT_FALSE(exists("k.ods"));
}

}  // namespace
