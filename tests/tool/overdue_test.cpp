// SPDX-License-Identifier: GPL-3.0-or-later
// quillora-tool overdue: the program's overdue search on a given day, one line per
// hit after the day asked for, and an exit status a daily job can act on: 0 books
// due, 1 none, 2 a wrong call or an error.

#include <QDate>

#include "tests/tool/run.h"

namespace {

using tooltest::Result;

// Fills in only the columns the overdue list prints, with the same author each time, so that two
// books differ by title, date and shelf mark alone. An empty datum makes a book that no search day
// can reach.
fixture::Fields book(std::string titel, std::string datum, std::string signatur = {}) {
    fixture::Fields f;
    f.Titel = std::move(titel);
    f.Name = "Autor";
    f.Vorname = "Anna";
    f.Abgdatum = std::move(datum);
    f.signatur = std::move(signatur);
    return f;
}

class Overdue : public tooltest::Tool {
  protected:
    // The password is stored scrambled because overdue() sends the plain "geheim" on standard
    // input, and the two must match. The order of the books in k.lit matters: the expected lists
    // below follow it. spaeter.lit leaves out the books of 1999 and 2000, so that a day exists on
    // which it has no hit.
    void SetUp() override {
        const fixture::PasswordFields pw{.passwort = tooltest::scrambled("geheim")};
        catalogue(
            "k.lit", pw,
            {book("Silvester", "31.12.99", "S 1"), book("Neujahr", "01.01.00"),
             book("Ohne Datum", ""), book("Sommer", "15.06.26"), book("Zweiter", "02.01.00")});
        catalogue("spaeter.lit", pw, {book("Ohne Datum", ""), book("Sommer", "15.06.26")});
        catalogue("alt.lit", pw, {book("Alt", "01.01.90")});
    }
    // args is a copy, so the two words put in front never reach the caller's vector. The tool runs
    // inside the temporary folder, which is why the tests can name catalogues without a path.
    Result overdue(std::vector<std::string> args) {
        args.insert(args.begin(), {"overdue", "--password-stdin"});
        return tool(args, "geheim\n");
    }
};

// The day is repeated exactly as it was asked for. The plain list starts with this line even when
// no book follows it.
std::string heading(const char* day) {
    return std::string("Bücher mit Abgabedatum bis zum ") + day + ":\n";
}

// The lines as the plain list prints them. A book without a shelf mark still gets its last
// separator, hence the blank before the line end in the three below.
const std::string newYearsEve = "Silvester | Autor | Anna | 31.12.99 | S 1\n";
const std::string newYear = "Neujahr | Autor | Anna | 01.01.00 | \n";
const std::string summer = "Sommer | Autor | Anna | 15.06.26 | \n";
const std::string second = "Zweiter | Autor | Anna | 02.01.00 | \n";

TEST_F(Overdue, FindsWhatTheProgramFindsOnThatDayAcrossTheCentury) {
    // A two-digit year lies between 80 years before and 19 years after the day's
    // year: in 1999 and 2000 the 26 of "15.06.26" is 1926, in 2026 it is 2026. The
    // hits come in the catalogue's order, as the program lists them.
    struct Case {
        // Each day sits on an edge. 31.12.1999 shows that a book is listed on its own due day,
        // 30.12.1999 that it is not listed the day before. On 14.06.2026 "15.06.26" is one day
        // ahead and drops out, though it was a hit in 1999 as 1926.
        const char* date;
        std::string out;
    } const cases[] = {
        {"30.12.1999", summer},
        {"31.12.1999", newYearsEve + summer},
        {"01.01.2000", newYearsEve + newYear + summer},
        {"14.06.2026", newYearsEve + newYear + second},
        {"15.06.2026", newYearsEve + newYear + summer + second},
    };
    for (const auto& c : cases) {
        const Result r = overdue({"--date", c.date, "k.lit"});
        EXPECT_EQ(r.exit, 0) << c.date << r.err;
        EXPECT_EQ(r.out, heading(c.date) + c.out) << c.date;
        EXPECT_EQ(r.err, "") << c.date;
    }
}

// For 2020 the two-digit years run from 1940 to 2039, so "15.06.26" is 2026 and not yet due, and
// the book without a date is no hit either. Standard output is not empty for all that: it holds
// the heading, or with --csv the line of column names.
TEST_F(Overdue, NothingDueExitsWith1) {
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--date", "01.01.2020", "spaeter.lit"},
          std::vector<std::string>{"--csv", "--date", "01.01.2020", "spaeter.lit"}}) {
        const Result r = overdue(args);
        EXPECT_EQ(r.exit, 1);
        EXPECT_EQ(r.err, "");
        // args still begins with the test's own first word here, because overdue() added its words
        // to a copy.
        EXPECT_EQ(r.out, args[0] == "--csv" ? "Titel,Name,Vorname,Verlag,Diskriptor 1,Diskriptor 2,"
                                              "Diskriptor 3,Diskriptor 4,Diskriptor 5,ISBN,"
                                              "Abgabedatum,Signatur,Memo-Nr\n"
                                            : heading("01.01.2020"));
    }
}

// The same three hits as the plain list for 01.01.2000, but with all thirteen columns and no
// heading line. The eight semicolons after "Anna" enclose seven empty columns, publisher to ISBN,
// and a book without a memo shows 0 in the last one.
TEST_F(Overdue, CsvGivesTheExportsFormat) {
    const Result r = overdue({"--csv", "--separator", ";", "--date", "01.01.2000", "k.lit"});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out,
              "Titel;Name;Vorname;Verlag;Diskriptor 1;Diskriptor 2;Diskriptor 3;Diskriptor 4;"
              "Diskriptor 5;ISBN;Abgabedatum;Signatur;Memo-Nr\n"
              "Silvester;Autor;Anna;;;;;;;;31.12.99;S 1;0\n"
              "Neujahr;Autor;Anna;;;;;;;;01.01.00;;0\n"
              "Sommer;Autor;Anna;;;;;;;;15.06.26;;0\n");
}

// The search day is the day of the run, so the book needs a date that is past whenever the test
// runs: "01.01.90" is read as 1990 in any year from 1990 to 2070.
TEST_F(Overdue, TodayByDefault) {
    const Result r = overdue({"alt.lit"});
    EXPECT_EQ(r.exit, 0) << r.err;
    const std::string today = QDate::currentDate().toString("dd.MM.yyyy").toStdString();
    EXPECT_EQ(r.out, heading(today.c_str()) + "Alt | Autor | Anna | 01.01.90 | \n");
}

TEST_F(Overdue, SortedByDateTheEarliestComesFirstInTheCenturyTheSearchGivesIt) {
    // On 15.06.2026 "31.12.99" is 1999 and comes before "01.01.00" (2000); the
    // search's own order is the last record first.
    const std::string byDate = newYearsEve + newYear + second + summer;
    const Result plain = overdue({"--sort", "date", "--date", "15.06.2026", "k.lit"});
    EXPECT_EQ(plain.exit, 0) << plain.err;
    EXPECT_EQ(plain.out, heading("15.06.2026") + byDate);
    const Result csv = overdue({"--csv", "--sort", "date", "--date", "15.06.2026", "k.lit"});
    EXPECT_EQ(csv.exit, 0) << csv.err;
    // The line break in front and the comma behind tie each match to the start of a row.
    EXPECT_LT(csv.out.find("\nSilvester,"), csv.out.find("\nNeujahr,"));
    EXPECT_LT(csv.out.find("\nZweiter,"), csv.out.find("\nSommer,"));
}

// Memo 1 exists and memo 2 does not. The book with the lost memo is still listed and the exit
// status stays 0; only a warning on standard error tells of the gap.
TEST_F(Overdue, MemosFollowTheirBookIndented) {
    std::filesystem::create_directories(dir.path() / "memos");
    fixture::Fields withMemo = book("Silvester", "31.12.99");
    withMemo.nummer = 1;
    fixture::Fields lost = book("Neujahr", "01.01.00");
    lost.nummer = 2;
    catalogue("memo.lit", {.passwort = tooltest::scrambled("geheim"), .memodir = "memos"},
              {withMemo, lost});
    std::string memo;
    // A memo file is a row of 151-byte records, each a line with CR LF, padded with NULs: "Mahnung
    // geschickt" takes 17 + 2 bytes and 132 NULs. The byte e4 is the ä of the file's single-byte
    // character set, and the tool prints it as UTF-8.
    for (const char* line : {"Zweimal verl\xe4ngert", "Mahnung geschickt"}) {
        std::string rec = std::string(line) + "\r\n";
        rec.resize(151, '\0');
        memo += rec;
    }
    write("memos/1.lit", memo);
    const Result r = overdue({"--with-memos", "--date", "01.01.2000", "memo.lit"});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out, heading("01.01.2000") + "Silvester | Autor | Anna | 31.12.99 | \n" +
                         "    Zweimal verlängert\n"
                         "    Mahnung geschickt\n"
                         "Neujahr | Autor | Anna | 01.01.00 | \n");
    EXPECT_EQ(r.err,
              "Warnung: Eintrag „Neujahr“ (Autor), Memo 2 (./memos/2.lit): File not found; "
              "die Liste zeigt es nicht.\n");
}

TEST_F(Overdue, AWrongCallOrAnErrorIs2SoThatItIsNotTakenForNothingDue) {
    const std::vector<std::vector<std::string>> calls = {
        {"--date", "31.02.2000", "k.lit"},
        {"--date", "1.1.2000", "k.lit"},
        {"--sort", "titel", "k.lit"},
        {"--bom", "k.lit"},  // only with --csv
        {"--output", "aus.txt", "k.lit"},
        {"--memo-dir", "m", "k.lit"},
        {"--bogus", "k.lit"},
        {"k.lit", "l.lit"},
        {"nix.lit"},
    };
    // Standard output must be empty, without even the heading, so that a job reading it cannot
    // mistake a failed call for a list with no hits.
    for (const auto& args : calls) {
        const Result r = overdue(args);
        EXPECT_EQ(r.exit, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(r.out, "") << ::testing::PrintToString(args);
        EXPECT_NE(r.err, "") << ::testing::PrintToString(args);
    }
    // No terminal to ask for the password on.
    const Result r = tool({"overdue", "k.lit"});
    EXPECT_EQ(r.exit, 2);
    // A wrong password has a status of its own, 3, which is as distinct from "nothing due" as 2
    // is.
    const Result wrong = tool({"overdue", "--password-stdin", "k.lit"}, "falsch\n");
    EXPECT_EQ(wrong.exit, 3);
}

}  // namespace
