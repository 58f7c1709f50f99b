// SPDX-License-Identifier: GPL-3.0-or-later
// Books from other programs: a small file per format, written from what each program
// documents of its export, read through the table of importers.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "model/cp1252.h"
#include "tests/names.h"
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

}  // namespace
