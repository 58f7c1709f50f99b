// SPDX-License-Identifier: GPL-3.0-or-later
// Books from other programs: a small file per format, written from what each program
// documents of its export, read through the table of importers.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "model/cp1252.h"
#include "tests/names.h"
#include "tool/csv_reader.h"
#include "tool/import.h"

namespace {

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(FORMAT_FIXTURES) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A record's fields in UTF-8, joined by '|': Titel, Name, Vorname, Verlag, the five
// descriptors, ISBN, Abgabedatum, Signatur.
std::string fields(const model::tlitrec& r) {
    std::string s;
    auto add = [&](std::string_view t) {
        if (!s.empty()) s += '|';
        s += model::cp1252ToUtf8(t);
    };
    add(model::text(r.Titel));
    add(model::text(r.Name));
    add(model::text(r.Vorname));
    add(model::text(r.Verlag));
    for (int d = 1; d <= 5; ++d) add(model::text(r.diskriptor[d]));
    add(model::text(r.ISBN));
    add(model::text(r.Abgdatum));
    add(model::text(r.signatur));
    return s;
}

struct FormatCase {
    std::string what;
    std::string file;
    std::string formatOption;  // --format
    std::string mapOption;     // --map
    std::string format;        // the importer that reads it
    std::vector<std::string> records;
    std::vector<std::string> warnings;
    std::string firstMemo;  // as stored (Windows-1252 read back as UTF-8)
};

class Formats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Formats, AreRecognisedAndReadIntoTheCataloguesFields) {
    const FormatCase& c = GetParam();
    tool::ImportOptions o;
    o.numberMemos = true;
    o.currentYear = 2026;
    o.format = c.formatOption;
    std::optional<tool::MappedImporter> map;
    if (!c.mapOption.empty()) {
        std::string why;
        map = tool::MappedImporter::parse(c.mapOption, why);
        ASSERT_TRUE(map) << why;
        o.map = &*map;
    }
    const tool::ImportPlan plan = tool::planImport(fixture(c.file), o);
    ASSERT_EQ(plan.errors, std::vector<std::string>{});
    ASSERT_NE(plan.format, nullptr);
    EXPECT_EQ(plan.format->name(), c.format);
    std::vector<std::string> records;
    for (const auto& r : plan.records) records.push_back(fields(*r));
    EXPECT_EQ(records, c.records);
    EXPECT_EQ(plan.warnings, c.warnings);
    if (!c.firstMemo.empty()) {
        ASSERT_FALSE(plan.memos.empty());
        EXPECT_EQ(model::cp1252ToUtf8(plan.memos.front().second), c.firstMemo);
        EXPECT_EQ(plan.records.front()->nummer, 1);
    }
}

const FormatCase formatCases[] = {
    {"Tellico with German headers",
     "tellico_de.csv",
     "",
     "",
     "tellico",
     {"Der Proceß|Kafka|Franz|Fischer Taschenbuch Verlag|Roman|Klassiker|Justiz|Schuld||"
      "3596294339||",
      "Die Blechtrommel|Grass|Günter|Steidl|Roman|||||9783882432343||"},
     {"Zeile 2, Spalte Autor: Der Katalog hält einen Autor: übernommen wird „Kafka“, „Franz“, "
      "1 weiterer fällt weg."},
     "Aus dem Nachlass herausgegeben."},
    {"Tellico with English headers",
     "tellico_en.csv",
     "",
     "",
     "tellico",
     {"Der Proceß|Kafka|Franz|Fischer Taschenbuch Verlag|Novel|Classic||||3596294339||"},
     {},
     ""},
    {"calibre catalog",
     "calibre.csv",
     "",
     "",
     "calibre",
     {"Der Process|Kafka|Franz|Fischer Taschenbuch|Klassiker|Roman||||9783596294336||"},
     {"Zeile 2, Spalte author_sort: Der Katalog hält einen Autor: übernommen wird „Kafka“, "
      "„Franz“, 1 weiterer fällt weg."},
     "Ein Roman über Josef K.\nZweiter & letzter Absatz"},
    {"Goodreads library export",
     "goodreads.csv",
     "",
     "",
     "goodreads",
     {"Der Process|Kafka|Franz|Fischer Taschenbuch|klassiker|roman|deutsch|lieblinge|"
      "20-jahrhundert|9783596294336||",
      "Faust|Goethe|Johann Wolfgang von|Reclam|to-read|||||||"},
     {"Zeile 2, Spalte Additional Authors: Der Katalog hält einen Autor; „Max Brod“ fällt weg.",
      "Zeile 2, Spalte Bookshelves: Für „nachlass“ ist kein Diskriptor mehr frei."},
     "Beklemmend.\n\nGeliehen von Anna"},
    {"LibraryThing TSV",
     "librarything.tsv",
     "",
     "",
     "librarything",
     {"Der Process|Kafka|Franz|Fischer Taschenbuch|Klassiker|Roman|Justiz|Schuld||3596294339|"
      "05.03.26|K 12 a"},
     {"Zeile 2, Spalte Secondary Author: Der Katalog hält einen Autor; „Brod, Max“ fällt weg."},
     "Beklemmend."},
    {"hand made list with semicolons",
     "liste.csv",
     "",
     "",
     "tabelle",
     {"Der Process|Kafka|Franz|Fischer||||||3596294339|05.03.26|",
      "Faust|Goethe|Johann Wolfgang von|Reclam||||||3150000017||"},
     {},
     ""},
    {"columns named by map",
     "mapped.csv",
     "",
     "Titel=Buch,Name=Verfasser,Signatur=Nummer",
     "tabelle",
     {"Der Process|Kafka|Franz|||||||||K 12 a"},
     {},
     ""},
    {"format given although the header would say another",
     "tellico_en.csv",
     "tabelle",
     "",
     "tabelle",
     {"Der Proceß|Kafka|Franz|Fischer Taschenbuch Verlag||||||||"},
     {},
     ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, Formats, ::testing::ValuesIn(formatCases),
                         testnames::by(&FormatCase::what));

// ---- a large table ----------------------------------------------------------------------

// The rows of a CSV one after the other, as a sheet would give them: the plan of a
// table read so is made row by row on one thread.
class RowByRow : public tool::RowSource {
  public:
    explicit RowByRow(std::string_view text) : reader_(text, ',') {}
    bool next(tool::CsvRow& row) override { return reader_.next(row); }

  private:
    tool::CsvReader reader_;
};

// A table of some megabytes in this program's own layout; many rows have memos of many
// short lines, so that lines start inside quotes all over it. With faults, some rows
// have too few fields or no title; in every case some dates are no calendar day, and
// some lines are empty.
std::string largeTable(bool faults) {
    std::string t =
        "Titel,Name,Vorname,Verlag,Diskriptor 1,Diskriptor 2,Diskriptor 3,Diskriptor 4,"
        "Diskriptor 5,ISBN,Abgabedatum,Signatur,Memo-Nr,Memo\n";
    for (int i = 1; t.size() < (std::size_t{9} << 20); ++i) {
        if (i % 503 == 0) t += "\n";
        if (faults && i % 997 == 0) {
            t += "Nur,drei,Felder\n";
            continue;
        }
        const std::string titel = faults && i % 1009 == 0 ? "" : "Buch " + std::to_string(i);
        t += titel + ",\"Name, " + std::to_string(i % 71) + "\",Vorname,\"Der \"\"Verlag\"\"\",";
        t += "Roman,,,,,3-15-000001-X," + std::string(i % 101 == 0 ? "31.02.03" : "24.12.99");
        t += ",S " + std::to_string(i) + ",,";
        if (i % 3 != 0) {
            t += '"';
            for (int l = 0; l < 1 + i % 40; ++l) t += "Zeile " + std::to_string(l) + "\n";
            t += '"';
        }
        t += i % 7 == 0 ? "\r\n" : "\n";
    }
    return t;
}

class LargeTable : public ::testing::TestWithParam<bool> {};

TEST_P(LargeTable, GivesThePlanOfReadingItRowByRow) {
    const std::string table = largeTable(GetParam());
    tool::ImportOptions o;
    o.numberMemos = true;
    o.currentYear = 2026;
    o.sampleRows = 5;
    const tool::ImportPlan whole = tool::planImport(table, o);
    RowByRow rows(table);
    const tool::ImportPlan one = tool::planImport(rows, o);
    EXPECT_EQ(whole.errors, one.errors);
    EXPECT_EQ(whole.warnings, one.warnings);
    EXPECT_EQ(whole.notes, one.notes);
    EXPECT_EQ(whole.emptyRows, one.emptyRows);
    EXPECT_EQ(whole.maxMemoZahl, one.maxMemoZahl);
    EXPECT_EQ(whole.memos, one.memos);
    ASSERT_EQ(whole.made, one.made);
    ASSERT_EQ(whole.records.size(), one.records.size());
    for (std::size_t i = 0; i < whole.records.size(); ++i) {
        ASSERT_EQ(fields(*whole.records[i]), fields(*one.records[i])) << i;
        ASSERT_EQ(whole.records[i]->nummer, one.records[i]->nummer) << i;
    }
    ASSERT_EQ(whole.samples.size(), one.samples.size());
    for (std::size_t i = 0; i < whole.samples.size(); ++i)
        EXPECT_EQ(whole.samples[i].first, one.samples[i].first);
    // The table is what it was made to be.
    EXPECT_EQ(whole.errors.empty(), !GetParam());
    EXPECT_FALSE(whole.warnings.empty());
    EXPECT_EQ(whole.made == 0, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, LargeTable, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithFaults" : "Sound"; });

}  // namespace
