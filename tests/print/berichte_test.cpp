// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/berichte.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/names.h"
#include "tests/print/fixture.h"

using namespace printtest;
using print::Outcome;
using Lines = std::vector<std::string>;

namespace {

// Runs the list and entry reports against a captured printer and compares the lines that arrive
// there. A case describes books, hits or memo bytes as plain values; addEntry, addHit and
// writeMemo from the Report fixture turn them into records, a hit list and files. Then the test
// calls the report, checks its Outcome and reads the printer's jobs. The fixture has installed the
// printer before the test body runs, so the body only fills the catalogue. The last group breaks
// the printer first and expects the matching Outcome from each report.
const std::string heading = "Titel, Autor & Verlag";

// ---- the two lists ---------------------------------------------------------------------

struct ListCase {
    const char* what;
    std::vector<Book> books;
    // Zero-based positions in books. Each hit goes to the head of the hit list, so the report
    // shows them in reverse: {0, 2} prints the third book, then the first.
    std::vector<int> hits;  // entries that are hits, in the order the search found them
    bool suchliste;
    const char* titel;
    // The whole printed text, so the heading counts as its first element.
    Lines expectedLines;
    // GoogleTest finds this friend through its argument, so a failing case is shown by its
    // description.
    friend void PrintTo(const ListCase& f, std::ostream* os) { *os << f.what; }
};

class ReportLists : public Report, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ReportLists, PrintTheHeaderAndOneLinePerEntry) {
    const ListCase& f = GetParam();
    // Keeps the record pointers in book order, so that the positions in hits can be turned into
    // records.
    std::vector<model::plitrec> r;
    for (const Book& b : f.books) r.push_back(addEntry(b));
    for (int i : f.hits) addHit(r[static_cast<std::size_t>(i)]);
    const Outcome e =
        f.suchliste ? print::Suchliste_drucken(catalogue) : print::Gesamtliste_drucken(catalogue);
    EXPECT_EQ(e, Outcome::printed);
    // Stops the test unless there is exactly one job, because the checks below read that job.
    ASSERT_EQ(printer.jobs().size(), 1u);
    const auto& job = printer.lastJob();
    EXPECT_EQ(job.title, f.titel);
    EXPECT_TRUE(job.closed);
    EXPECT_EQ(job.lines(), f.expectedLines);
}

// A list line joins title, name and publisher with two blanks. An empty publisher leaves the
// blanks standing, as in "Beta  Schulz  ", and the first name is left out: "Max" appears nowhere.
// "Stra\xDF" and "e" are separate literals because a hex escape takes in every hex digit that
// follows, and e is one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportLists,
    ::testing::Values(
        ListCase{"two entries, the second without publisher",
                 {{.Titel = "Alpha", .Name = "Meier", .Vorname = "Max", .Verlag = "Nord"},
                  {.Titel = "Beta", .Name = "Schulz"}},
                 {},
                 false,
                 "Gesamt",
                 {heading, "Alpha  Meier  Nord", "Beta  Schulz  "}},
        ListCase{"an empty catalogue", {}, {}, false, "Gesamt", {heading}},
        ListCase{"Windows-1252 as stored",
                 {{.Titel = "Erz\xE4hlungen",
                   .Name = "M\xFCller",
                   .Verlag = "Stra\xDF"
                             "e"}},
                 {},
                 false,
                 "Gesamt",
                 {heading,
                  "Erz\xE4hlungen  M\xFCller  Stra\xDF"
                  "e"}},
        ListCase{"no hits: the heading alone",
                 {{.Titel = "Alpha", .Name = "Meier"}},
                 {},
                 true,
                 "Suchlis",
                 {heading}},
        ListCase{"hits in hit-list order",
                 {{.Titel = "A", .Name = "a", .Verlag = "x"},
                  {.Titel = "B", .Name = "b"},
                  {.Titel = "C", .Name = "c", .Verlag = "z"}},
                 {0, 2},
                 true,
                 "Suchlis",
                 {heading, "C  c  z", "A  a  x"}}),
    testnames::by(&ListCase::what));

// The heading and 25 entries make 26 lines. At 10 lines a page that gives pages of 10, 10 and 6
// lines, all within one job.
TEST_F(Report, ALongListGoesOnOnFurtherPagesOfTheSameJob) {
    platform::CapturedPrinter small(80, 10);
    // Takes the place of the fixture's printer for this test. The returned pointer is dropped on
    // purpose: TearDown puts back the one that SetUp saved.
    platform::setPrinter(&small);
    for (int i = 0; i < 25; ++i) addEntry({.Titel = "Buch " + std::to_string(i), .Name = "N"});
    EXPECT_EQ(print::Gesamtliste_drucken(catalogue), Outcome::printed);
    ASSERT_EQ(small.jobs().size(), 1u);
    const auto& job = small.lastJob();
    ASSERT_EQ(job.pages.size(), 3u);
    // The pages joined in order must equal the lines of the job, so a page break neither drops a
    // line nor adds one.
    Lines laidOut;
    for (const auto& page : job.pages) laidOut.insert(laidOut.end(), page.begin(), page.end());
    EXPECT_EQ(laidOut, job.lines());
    // Page one holds the heading and Buch 0 to 8, page two Buch 9 to 18, so page three starts with
    // Buch 19. A heading repeated on each page would stand here instead.
    EXPECT_EQ(job.pages[2].front(), "Buch 19  N  ");
}

// ---- the entry report ------------------------------------------------------------------

struct EntryCase {
    const char* what;
    Book book;
    Lines expectedLines;
    friend void PrintTo(const EntryCase& f, std::ostream* os) { *os << f.what; }
};

class ReportEntry : public Report, public ::testing::WithParamInterface<EntryCase> {};

// Prints each entry without and with its memo. The books of these cases keep nummer 0, which means
// no memo, so both passes must give the same lines.
TEST_P(ReportEntry, PrintsEveryFieldUnderItsLabel) {
    const EntryCase& f = GetParam();
    model::plitrec r = addEntry(f.book);
    for (bool withMemo : {false, true}) {
        EXPECT_EQ(print::Datensatz_drucken(files, r, withMemo), Outcome::printed);
        EXPECT_EQ(printer.lastJob().title, "Derizir");
        EXPECT_TRUE(printer.lastJob().closed);
        // Jobs pile up over the two passes, hence lastJob; the added text tells which pass failed.
        EXPECT_EQ(printer.lastJob().lines(), f.expectedLines) << "mitMemo " << withMemo;
    }
}

// As wide as a label with its colon and blank: "Diskriptoren  : " is 12 + 2 + 2 = 16 characters.
// Descriptors 2 to 5 have no label and line up under the first. entryLines copies this string
// during static initialisation, so the definition has to stay above it.
const std::string blank16(16, ' ');

// Empty fields still print their label, and the four further descriptors still take a line each,
// so both cases have 11 lines. The name line joins name and first name with two blanks, which is
// why three blanks follow the colon when both are empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportEntry,
    ::testing::Values(EntryCase{"only a title",
                                {.Titel = "Alpha"},
                                {"Titel         : Alpha", "Name          :   ", "Verlag        : ",
                                 "Diskriptoren  : ", blank16, blank16, blank16, blank16,
                                 "ISBN - Nummer : ", "Abgabedatum   : ", "Signatur      : "}},
                      EntryCase{"every field",
                                {.Titel = "Der Prozess",
                                 .Name = "Kafka",
                                 .Vorname = "Franz",
                                 .Verlag = "Fischer",
                                 .diskriptor = {"Roman", "Prag", "Gericht", "Schuld", "1925"},
                                 .ISBN = "3-596-29437-3",
                                 .Abgdatum = "31.12.26",
                                 .signatur = "K 12/3"},
                                {"Titel         : Der Prozess", "Name          : Kafka  Franz",
                                 "Verlag        : Fischer", "Diskriptoren  : Roman",
                                 blank16 + "Prag", blank16 + "Gericht", blank16 + "Schuld",
                                 blank16 + "1925", "ISBN - Nummer : 3-596-29437-3",
                                 "Abgabedatum   : 31.12.26", "Signatur      : K 12/3"}}),
    testnames::by(&EntryCase::what));

// ---- the entry report with its memo ------------------------------------------------------

const Lines entryLines = {"Titel         : Alpha",
                          "Name          : Meier  ",
                          "Verlag        : ",
                          "Diskriptoren  : ",
                          blank16,
                          blank16,
                          blank16,
                          blank16,
                          "ISBN - Nummer : ",
                          "Abgabedatum   : ",
                          "Signatur      : "};

// Builds the expected text of an entry with its memo: the 11 entry lines, the memo heading, then
// the memo lines. An empty memo gives 12 lines. It works on a copy, so entryLines stays as it is
// for the cases without a memo.
Lines withMemo(Lines memo) {
    Lines z = entryLines;
    z.push_back("Memo :        :");
    z.insert(z.end(), memo.begin(), memo.end());
    return z;
}

struct MemoCase {
    const char* what;
    std::uint16_t nummer;
    // An empty string is not the same as none: it creates a file of no bytes, for which the
    // heading is still printed.
    std::optional<std::string> file;  // the bytes of memo file nummer; none: there is none
    bool withMemo;                    // the entry is printed with its memo
    Lines expectedLines;
    friend void PrintTo(const MemoCase& f, std::ostream* os) { *os << f.what; }
};

class ReportMemo : public Report, public ::testing::WithParamInterface<MemoCase> {};

TEST_P(ReportMemo, FollowsTheEntryAsStored) {
    const MemoCase& f = GetParam();
    // Without a value no file is written, while the record still carries its number. This is how
    // the removed file is set up.
    if (f.file) writeMemo(f.nummer, *f.file);
    model::plitrec r = addEntry({.Titel = "Alpha", .Name = "Meier", .nummer = f.nummer});
    EXPECT_EQ(print::Datensatz_drucken(files, r, f.withMemo), Outcome::printed);
    EXPECT_EQ(printer.lastJob().lines(), f.expectedLines);
}

const std::string abcdef = memotest::memoLines({"abc", "def"});
// The 151 characters have no terminator and run straight into the next record, so the report is
// expected to print one line of 151 + 3 = 154 characters.
const std::string ohneNul = std::string(151, 'x') + memotest::memoLine("def");
const std::string withTab = memotest::memoLine("a\tb");

// The memo heading depends on the file and not on its content: an empty file gives the heading
// alone, a removed one gives neither heading nor error. Number 0 counts as no memo even though
// 0.lit is written with two lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportMemo,
    ::testing::Values(
        MemoCase{"two lines", 3, abcdef, true, withMemo({"abc", "def"})},
        MemoCase{"the entry alone", 3, abcdef, false, entryLines},
        MemoCase{"a memo without lines: the heading alone", 3, "", true, withMemo({})},
        MemoCase{"a removed memo file: no memo, no message", 7, std::nullopt, true, entryLines},
        MemoCase{"number 0 has no memo, even with a file 0.lit", 0, abcdef, true, entryLines},
        MemoCase{"a record without NUL ends with the record", 3, ohneNul, true,
                 withMemo({std::string(151, 'x') + "def"})},
        MemoCase{"a tab is printed as stored", 3, withTab, true, withMemo({"a\tb"})}),
    testnames::by(&MemoCase::what));

TEST_F(Report, NoMemoDirectoryMeansNoMemo) {
    writeMemo(3, abcdef);
    // Empties only the directory name in the catalogue. writeMemo uses the fixture's own path, so
    // 3.lit does exist and its absence cannot explain the missing memo.
    catalogue.memodir.fill('\0');
    model::plitrec r = addEntry({.Titel = "Alpha", .Name = "Meier", .nummer = 3});
    EXPECT_EQ(print::Datensatz_drucken(files, r, true), Outcome::printed);
    EXPECT_EQ(printer.lastJob().lines(), entryLines);
}

// ---- a printer that cannot be used ------------------------------------------------------

class ReportFault : public Report, public ::testing::WithParamInterface<PrinterFault> {};

// All reports run on the same broken printer, one after the other. TearDown then also checks that
// no memo file was left open after the failures.
TEST_P(ReportFault, IsReportedAndPrintsNothingMore) {
    const PrinterFault& f = GetParam();
    breakPrinter(f);
    writeMemo(3, memotest::memoLines({"abc"}));
    model::plitrec r = addEntry({.Titel = "Alpha", .Name = "Meier", .nummer = 3});
    addHit(r);
    // The entry reports capture the record pointer by value and reach catalogue and files through
    // this. The record has a memo and is also a hit, so each report has something to print.
    const std::vector<std::function<Outcome()>> berichte = {
        [this] { return print::Gesamtliste_drucken(catalogue); },
        [this] { return print::Suchliste_drucken(catalogue); },
        [this, r] { return print::Datensatz_drucken(files, r, false); },
        [this, r] { return print::Datensatz_drucken(files, r, true); }};
    for (const auto& bericht : berichte) EXPECT_EQ(bericht(), f.outcome);
    // Only a job that started holds the report's text.
    const bool gestartet = f.outcome == Outcome::notFinished;
    // A job that opens but does not finish is still recorded, giving one job per report, 4 in all.
    // With no printer, or one that does not open, there are none.
    ASSERT_EQ(printer.jobs().size(), gestartet ? berichte.size() : 0u);
    for (const auto& job : printer.jobs()) EXPECT_FALSE(job.text.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportFault, ::testing::ValuesIn(printerFaults),
                         testnames::by(&PrinterFault::what));

}  // namespace
