// SPDX-License-Identifier: GPL-3.0-or-later
// quillora-tool import: a new catalogue from CSV, checked row by row before anything
// is written, and the round trip export → import → export.

#include <functional>
#include <map>

#include "tests/tool/run.h"

namespace {

using tooltest::Result;

// The 13 column names in the order the export writes them, with neither a line end nor the
// optional Memo column, so that a test can add "\n" or ",Memo\n" itself. The positions matter:
// row() addresses its fields by them, 0 being Titel, 9 ISBN and 12 Memo-Nr.
const std::string header =
    "Titel,Name,Vorname,Verlag,Diskriptor 1,Diskriptor 2,Diskriptor 3,Diskriptor 4,"
    "Diskriptor 5,ISBN,Abgabedatum,Signatur,Memo-Nr";

// A memo file as the editor writes it: each line, CR, LF, NUL, zeros to 151 bytes.
std::string memoFile(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& l : lines) {
        // 148 characters, CR, LF and one NUL make exactly 151 bytes, so 148 is the longest line
        // that fits. "Erste Zeile" takes 11 + 2 bytes and is followed by 138 zeros. A longer line
        // would be cut by the resize without a word, losing its NUL first and then its line end.
        std::string r = l + "\r\n";
        r.resize(151, '\0');
        bytes += r;
    }
    return bytes;
}

// One data row of the export's columns: title T, name N, Memo-Nr 0, the rest empty,
// except for the columns given.
std::string row(const std::map<int, std::string>& fields) {
    // Starts as a row the import accepts, since Titel and Name must not be empty. A test therefore
    // changes just the column it is about, and row({}) is a good row.
    std::vector<std::string> f = {"T", "N", "", "", "", "", "", "", "", "", "", "", "0"};
    // The texts go in as they are: a field with a comma, a quote or a line break must be handed
    // over already quoted. The index has to lie between 0 and 12, as nothing checks it here.
    for (const auto& [i, text] : fields) f[static_cast<std::size_t>(i)] = text;
    std::string line;
    for (std::size_t i = 0; i < f.size(); ++i) line += (i ? "," : "") + f[i];
    return line + "\n";
}

// Options for an import that stores memos. They suit only a CSV with a Memo column, because
// without one the import stops as wrong use (see MemoDirWantsAMemoColumn).
const std::vector<std::string> memos = {"--memo-dir", "memos"};

// Runs the tool in both directions for the tests below: import() turns CSV text into neu.lit, and
// exported() gives a catalogue back as CSV on standard output. Most tests join the two and compare
// texts. exported() gives the password "geheim" whatever import() was given, so a catalogue made
// with another password cannot be read back through it.
class Import : public tooltest::Tool {
  protected:
    Result import(const std::string& csv, std::vector<std::string> extra = {},
                  const std::string& password = "geheim\n", rlim_t fileSizeLimit = 0) {
        // Written anew on each call, so in.csv lies in the test's folder even after a refused
        // import. Tests that compare the folder's contents have to allow for it.
        write("in.csv", csv);
        std::vector<std::string> args = {"import", "--password-stdin"};
        // The options go before the two file names, which stay last and in this order: source
        // first, then the new catalogue.
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), {"in.csv", "neu.lit"});
        return tool(args, password, {}, fileSizeLimit);
    }
    Result exported(const std::string& file, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"export", "--password-stdin"};
        args.insert(args.end(), extra.begin(), extra.end());
        // Without --output the CSV arrives in the result's out, where it can be compared or fed
        // straight to import().
        args.push_back(file);
        return tool(args, "geheim\n");
    }
};

// ---- the round trip ----------------------------------------------------------------------

struct Format {
    // One way of writing the CSV. withMemos must be true exactly when the options hold
    // --with-memos: the test then gives the import a memo folder, which is refused for a CSV
    // without a Memo column.
    const char* name;
    std::vector<std::string> options;
    bool withMemos;
};
// GoogleTest finds this by the argument's type and prints the case's name in its messages instead
// of the bytes of the struct. It has to stay in the namespace of Format to be found.
void PrintTo(const Format& f, std::ostream* os) {
    *os << f.name;
}

// Builds k.lit and its memo folder anew for each format. The memos are numbered 1, 2, 3 in the
// order of the records, since an import with --memo-dir numbers them afresh from 1 in row order.
// With any other order the second export would differ in Memo-Nr, though nothing was lost.
class RoundTrip : public Import, public ::testing::WithParamInterface<Format> {
  protected:
    // Everything the program can write that needs care in CSV: fields filled to the
    // last character, umlauts and the euro sign (Windows-1252), quotes, both
    // separators, CR LF, LF and tabs inside fields, blanks at both ends; a memo with
    // such lines and an empty one, and one with a full 148-character line.
    void SetUp() override {
        fixture::Fields full;
        full.Titel = "\xC4rger im Caf\xE9 \x80 ";
        // The text so far has 16 characters, so 35 x bring it to the limit of 51. Windows-1252 has
        // one byte for each character, which is why resize() counts characters here.
        full.Titel.resize(51, 'x');
        full.Name = "Goe\"the; Sohn";
        full.Vorname = "Johann\r\nWolfgang";
        full.Verlag = "Reclam,\tStuttgart";
        full.diskriptor[0] = "Drama";
        full.diskriptor[1] = "\"Faust\"";
        full.diskriptor[2] = " Leerzeichen ";
        full.diskriptor[3] = "a\nb";
        full.diskriptor[4] = std::string(31, '\xFC');
        // 14 characters, the most this field holds. The X and Y are no digits, so the round trip
        // also shows that an ISBN which is no number is left as it was typed.
        full.ISBN = "3-15-000001-XY";
        full.Abgdatum = "24.12.99";
        full.signatur = "G;1,\"2\" \xDF";
        // The 9 characters with both separators, quotes and an ß are filled up with 9 more to the
        // limit of 18.
        full.signatur.resize(18, 's');
        full.nummer = 1;
        fixture::Fields without;
        // A record without a memo between two that have one: it must keep Memo-Nr 0 and not use up
        // a number, or the book after it would no longer have memo 2.
        without.Titel = "Ohne Memo";
        without.Name = "Niemand";
        fixture::Fields second;
        second.Titel = "Zweites";
        second.Name = "B";
        second.Abgdatum = "5.3.96";
        second.nummer = 2;
        catalogue(
            "k.lit",
            {.passwort = tooltest::scrambled("geheim"), .MaxMemoZahl = "3", .memodir = "memos"},
            {full, without, second, tooltest::formulaFields()});
        std::filesystem::create_directory(dir.path() / "memos");
        write("memos/1.lit", memo1);
        write("memos/2.lit", memo2);
        write("memos/3.lit", memo3);
    }
    // These three are set when the fixture is constructed, so SetUp() can already write them
    // although they are declared below it. The empty third line must come back as a line of its
    // own, not be dropped.
    const std::string memo1 = memoFile(
        {"Erste Zeile", "zweite; mit \"Zitat\", Komma", "", "\xDCmlaut \x80", "Tab\there"});
    // The longest line possible: with CR, LF and a single NUL it fills the 151 bytes, so one
    // character lost or added on the way would show.
    const std::string memo2 = memoFile({std::string(148, 'm')});
    // Begins with an equals sign, which the export has to guard against spreadsheets. The import
    // must take the guard off again, or the new 3.lit would differ from this text.
    const std::string memo3 = memoFile({"=SUMME(A1:A9)", "'Zitat"});
};

// Exports k.lit, imports that text as neu.lit and exports it again with the same options.
// Comparing the two exports alone would miss an error that both share, so the records and memo
// files are compared as bytes too.
TEST_P(RoundTrip, ExportOfTheImportIsTheExport) {
    const Result first = exported("k.lit", GetParam().options);
    ASSERT_EQ(first.exit, 0) << first.err;
    // An empty standard error shows that no field had to be altered or warned about on the way
    // out, so what the import gets is the whole catalogue.
    ASSERT_EQ(first.err, "");

    std::vector<std::string> memoDir;
    // Without memos the import gets no folder and keeps the Memo-Nr values of the CSV, so the
    // second export can still equal the first.
    if (GetParam().withMemos) memoDir = {"--memo-dir", "neu-memos"};
    // The import is not told the separator, the quoting or the line ends. It has to find them out
    // from the text itself, in each of the formats below.
    const Result imported = import(first.out, memoDir);
    ASSERT_EQ(imported.exit, 0) << imported.err;

    const Result again = exported("neu.lit", GetParam().options);
    EXPECT_EQ(again.exit, 0) << again.err;
    EXPECT_EQ(again.out, first.out);
    // The records are the program's own bytes again, and so are the memo files.
    EXPECT_EQ(read("neu.lit").substr(394), read("k.lit").substr(394));
    if (GetParam().withMemos) {
        EXPECT_EQ(read("neu-memos/1.lit"), memo1);
        EXPECT_EQ(read("neu-memos/2.lit"), memo2);
        EXPECT_EQ(read("neu-memos/3.lit"), memo3);
    }
}

// The cases combine what can interfere with each other: the separator, the byte order mark, CR LF
// beside the line breaks inside memos, and quotes around fields that need none. The last argument
// makes the format's name part of the test's name, so it may hold only letters, digits and
// underscores and must not occur twice.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundTrip,
    ::testing::Values(Format{"Comma", {}, false},
                      Format{"SemicolonBomCrLf", {"--separator", ";", "--bom", "--crlf"}, false},
                      Format{"CommaWithMemos", {"--with-memos"}, true},
                      Format{"CrLfWithMemos", {"--crlf", "--with-memos"}, true},
                      Format{"SemicolonBomCrLfWithMemos",
                             {"--separator", ";", "--bom", "--crlf", "--with-memos"},
                             true},
                      Format{"QuoteAll", {"--quote-all"}, false},
                      Format{"QuoteAllSemicolonWithMemos",
                             {"--quote-all", "--separator", ";", "--with-memos"},
                             true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- rows that are refused ---------------------------------------------------------------

struct BadRow {
    // A whole CSV file with exactly one fault. The test expects "1 Fehler" at the end, so a second
    // fault in the same file would fail the case even if the first message were right.
    const char* name;
    std::string csv;
    std::string message;  // the first line on standard error
};
void PrintTo(const BadRow& r, std::ostream* os) {
    *os << r.name;
}

class Refused : public Import, public ::testing::WithParamInterface<BadRow> {};

// Exit 4 stands for faults in the data. The first line on standard error must name the place, the
// last one the count, and no catalogue may exist afterwards, not even an empty one.
TEST_P(Refused, NamesTheRowAndColumnAndWritesNothing) {
    const Result r = import(GetParam().csv);
    EXPECT_EQ(r.exit, 4);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), GetParam().message);
    EXPECT_TRUE(r.err.ends_with("\nNichts geschrieben: 1 Fehler.\n")) << r.err;
    EXPECT_FALSE(exists("neu.lit"));
}

// Built from header, so it has to be defined after it: objects of one source file are initialised
// in the order in which they stand. Without its last character it takes ",Memo\n" as a further
// column.
const std::string h = header + "\n";
std::string tooLong(const char* column, int n, int most) {
    return std::string("Zeile 2, Spalte ") + column + ": " + std::to_string(n) +
           " Zeichen; das Feld hält höchstens " + std::to_string(most) + ".";
}
// Each ä is two bytes in UTF-8, so umlauts(52) has 104 bytes but must be reported as 52
// characters. A check that counted bytes would give the wrong number, and would refuse titles that
// fit.
std::string umlauts(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "\xC3\xA4";
    return s;
}
// Begins with the colon because the place, such as "Zeile 2, Spalte Titel", is put before it.
const std::string empty = ": Das Feld ist leer; Titel und Name müssen angegeben sein.";
const std::string notRecognised =
    "Zeile 1: Die erste Zeile ist weder die Kopfzeile des Exports noch die eines bekannten "
    "Formats (Tellico, calibre, Goodreads, LibraryThing, eine Liste mit Spalten wie Titel und "
    "Autor). Erwartet wird etwa Titel,Name,Vorname,Verlag,Diskriptor 1,Diskriptor 2,"
    "Diskriptor 3,Diskriptor 4,Diskriptor 5,ISBN,Abgabedatum,Signatur,Memo-Nr,Memo; andere "
    "Spalten lassen sich mit --map zuordnen.";

// The length cases go over the limit by one character, except the date, where "am 5.3.1996" has 11
// for 9. 65536 is likewise one more than the largest memo number. The NUL case gives its length of
// 3 because a plain literal would end at the NUL. In "Łódź" both Ł and ź are unknown to
// Windows-1252, yet the field counts as one fault and the message names the first.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    ::testing::Values(
        BadRow{"TitleTooLong", h + row({{0, std::string(52, 't')}}), tooLong("Titel", 52, 51)},
        BadRow{"NameOfUmlautsTooLong", h + row({{1, umlauts(52)}}), tooLong("Name", 52, 51)},
        BadRow{"FirstNameTooLong", h + row({{2, std::string(32, 'v')}}),
               tooLong("Vorname", 32, 31)},
        BadRow{"PublisherTooLong", h + row({{3, std::string(52, 'p')}}), tooLong("Verlag", 52, 51)},
        BadRow{"KeywordTooLong", h + row({{8, std::string(32, 'k')}}),
               tooLong("Diskriptor 5", 32, 31)},
        BadRow{"IsbnTooLong", h + row({{9, std::string(15, '1')}}), tooLong("ISBN", 15, 14)},
        BadRow{"ReturnDateTooLong", h + row({{10, "am 5.3.1996"}}), tooLong("Abgabedatum", 11, 9)},
        BadRow{"ShelfMarkTooLong", h + row({{11, std::string(19, 's')}}),
               tooLong("Signatur", 19, 18)},
        BadRow{"TitleMissing", h + row({{0, ""}}), "Zeile 2, Spalte Titel" + empty},
        BadRow{"NameMissing", h + row({{1, ""}}), "Zeile 2, Spalte Name" + empty},
        BadRow{"NotInWindows1252",
               h + row({{3,
                         "\xC5\x81\xC3\xB3"
                         "d\xC5\xBA"}}),
               "Zeile 2, Spalte Verlag: Das Zeichen \xE2\x80\x9E\xC5\x81\xE2\x80\x9C (U+0141) "
               "gibt es in Windows-1252 nicht."},
        BadRow{"Nul", h + row({{11, std::string("a\0b", 3)}}),
               "Zeile 2, Spalte Signatur: Ein NUL-Zeichen kann kein Feld halten."},
        BadRow{"TooFewFields", h + "T,N\n", "Zeile 2: 2 Felder statt 13."},
        BadRow{"TextAfterTheClosingQuote", h + "\"T\"x,N,,,,,,,,,,,0\n",
               "Zeile 2, Spalte Titel: Nach dem schließenden Anführungszeichen folgt weiterer "
               "Text."},
        BadRow{"QuoteNeverClosed", h + "T,\"N,,,,,,,,,,,0\n",
               "Zeile 2, Spalte Name: Das Anführungszeichen wird bis zum Ende der Datei nicht "
               "geschlossen."},
        BadRow{
            "MemoNumberNotANumber", h + row({{12, "x"}}),
            "Zeile 2, Spalte Memo-Nr: \xE2\x80\x9Ex\xE2\x80\x9C ist keine Zahl von 0 bis 65535."},
        BadRow{"MemoNumberTooLarge", h + row({{12, "65536"}}),
               "Zeile 2, Spalte Memo-Nr: \xE2\x80\x9E"
               "65536\xE2\x80\x9C ist keine Zahl von 0 bis "
               "65535."},
        BadRow{"NotTheExportHeader", "Book,Writer\nT,N\n", notRecognised},
        BadRow{"EmptyFile", "", notRecognised}),
    [](const auto& info) { return std::string(info.param.name); });

// The import does not stop at the first fault: it collects them over all rows and, within a row,
// in the order of the columns. One bad row later in the file is enough for nothing to be written.
TEST_F(Import, NamesEveryBadRowByTheLineItStartsOn) {
    // The first row runs over two lines, so the rows after it start a line later.
    const std::string csv = h + row({{2, "\"zwei\nZeilen\""}}) + row({{0, ""}}) + row({}) +
                            row({{1, ""}, {9, std::string(15, '1')}});
    const Result r = import(csv);
    EXPECT_EQ(r.exit, 4);
    EXPECT_EQ(r.err, "Zeile 4, Spalte Titel" + empty + "\n" + "Zeile 6, Spalte Name" + empty +
                         "\n" +
                         "Zeile 6, Spalte ISBN: 15 Zeichen; das Feld hält höchstens 14.\n"
                         "Nichts geschrieben: 3 Fehler.\n");
    EXPECT_FALSE(exists("neu.lit"));
}

// ---- what is taken ----------------------------------------------------------------------

TEST_F(Import, ReadsWhatSpreadsheetsSaveAndWarnsOfADateTheSearchCannotRead) {
    // A byte order mark, semicolons, CR LF, a quoted header, no Memo-Nr column and an
    // empty line at the end.
    const std::string csv =
        "\xEF\xBB\xBF\"Titel\";Name;Vorname;Verlag;Diskriptor 1;Diskriptor 2;Diskriptor 3;"
        "Diskriptor 4;Diskriptor 5;ISBN;Abgabedatum;Signatur\r\n"
        "\"Zeit; Raum\";M\xC3\xBCller;;;;;;;;;5.3.96;\r\n"
        "Faust;Goethe;;;;;;;;;31.12.99;G 1\r\n"
        "\r\n";
    const Result r = import(csv);
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out, "2 Datensätze nach neu.lit geschrieben.\n");
    // Only the first date is warned about: 5.3.96 lacks the leading zeros of TT.MM.JJ, while
    // 31.12.99 has the form. A warning does not stop the import, and the date is stored as it
    // stands.
    EXPECT_EQ(r.err,
              "Warnung: Zeile 2, Spalte Abgabedatum: \xE2\x80\x9E"
              "5.3.96\xE2\x80\x9C hat nicht die "
              "Form TT.MM.JJ und wird so übernommen; die Suche nach überfälligen Büchern hält das "
              "Buch immer für überfällig.\n");
    const Result info = tool({"info", "--password-stdin", "neu.lit"}, "geheim\n");
    EXPECT_EQ(info.out,
              "Datensätze: 2\nMemo-Zähler: 0\nSortiert nach: Titel\nSortierrichtung: aufsteigend\n"
              "Memo-Verzeichnis: (keins)\n");
    // The export writes commas, so "Zeit; Raum" no longer needs its quotes, and the Memo-Nr that
    // the CSV lacked has become 0. The empty last line has not become a record.
    EXPECT_EQ(exported("neu.lit").out, h + "Zeit; Raum,M\xC3\xBCller,,,,,,,,,5.3.96,,0\n"
                                           "Faust,Goethe,,,,,,,,,31.12.99,G 1,0\n");
}

// Without --memo-dir the numbers are taken over as they are, gaps included: 7, 0 and 12 stay, and
// the counter becomes 12, the largest, not 3 for the number of rows.
TEST_F(Import, KeepsMemoNumbersAndSetsTheCounterToTheLargest) {
    const Result r = import(h + row({{12, "7"}}) + row({}) + row({{12, "12"}}));
    ASSERT_EQ(r.exit, 0) << r.err;
    const Result info = tool({"info", "--password-stdin", "neu.lit"}, "geheim\n");
    EXPECT_NE(info.out.find("Memo-Zähler: 12\n"), std::string::npos) << info.out;
    EXPECT_EQ(exported("neu.lit").out, h + row({{12, "7"}}) + row({}) + row({{12, "12"}}));
}

TEST_F(Import, MemoDirNumbersTheMemosAndBecomesTheMemoFolder) {
    // Only the parent is made here. The import has to create sub/memos itself, though it does not
    // create missing parents (see the case MemoDirParentMissing).
    std::filesystem::create_directory(dir.path() / "sub");
    write("in.csv", h.substr(0, h.size() - 1) + ",Memo\n" + "Eins,A,,,,,,,,,,,7,a\n" +
                        "Zwei,B,,,,,,,,,,,0,\n" + "Drei,C,,,,,,,,,,,9,\"b\nc\"\n");
    // Calls the tool directly, because import() always writes neu.lit beside in.csv and this test
    // needs the catalogue in a folder of its own.
    const Result r =
        tool({"import", "--password-stdin", "--memo-dir", "sub/memos", "in.csv", "sub/neu.lit"},
             "geheim\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out, "3 Datensätze nach sub/neu.lit geschrieben, 2 Memos nach sub/memos.\n");
    // The numbers 7 and 9 of the CSV are dropped: the two rows with a memo become 1 and 2, and the
    // row with an empty one stays at 0 and gets no file.
    EXPECT_EQ(entries("sub/memos"), (std::vector<std::string>{"1.lit", "2.lit"}));
    EXPECT_EQ(read("sub/memos/2.lit"), memoFile({"b", "c"}));

    // The folder is stored relative to the catalogue, and found from anywhere.
    const Result info = tool({"info", "--password-stdin", "sub/neu.lit"}, "geheim\n");
    EXPECT_NE(info.out.find("Memo-Zähler: 2\nSortiert nach: Titel\nSortierrichtung: aufsteigend\n"
                            "Memo-Verzeichnis: memos (gefunden: sub/memos)\n"),
              std::string::npos)
        << info.out;
    EXPECT_EQ(exported("sub/neu.lit", {"--with-memos"}).out,
              h.substr(0, h.size() - 1) + ",Memo\n" + "Eins,A,,,,,,,,,,,1,a\n" +
                  "Zwei,B,,,,,,,,,,,0,\n" + "Drei,C,,,,,,,,,,,2,\"b\nc\"\n");
}

// A CSV edited on Windows may break memo lines with CR LF, or hold a memo of nothing
// but a CR; what is stored must read back as it was written.
TEST_F(Import, MemoLineBreaksWithCrAreLineBreaks) {
    const std::string memoHeader = h.substr(0, h.size() - 1) + ",Memo\n";
    // In the first memo CR LF, CR CR LF and a CR at the end each count as one break, and the last
    // adds no empty line, which leaves a, b and c. The second memo is a lone CR and so counts as
    // no memo at all.
    const Result r = import(
        memoHeader + "Eins,A,,,,,,,,,,,0,\"a\r\nb\r\r\nc\r\"\n" + "Zwei,B,,,,,,,,,,,0,\"\r\"\n",
        memos);
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(entries("memos"), std::vector<std::string>{"1.lit"});
    EXPECT_EQ(read("memos/1.lit"), memoFile({"a", "b", "c"}));
    // The breaks come back as plain LF, and the second book has Memo-Nr 0 and an empty Memo.
    EXPECT_EQ(exported("neu.lit", {"--with-memos"}).out,
              memoHeader + "Eins,A,,,,,,,,,,,1,\"a\nb\nc\"\n" + "Zwei,B,,,,,,,,,,,0,\n");
}

// ---- what is not written over -----------------------------------------------------------

struct Refusal {
    // A situation in which a sound CSV must not be imported. before prepares the folder and may be
    // null. The password includes its line end, as the tool reads it from standard input. The exit
    // code tells the kinds apart: 2 for files and folders, 3 for the password.
    const char* name;
    std::vector<std::string> options;
    std::function<void(const fixture::TempDir&)> before;
    std::string password;
    rlim_t fileSizeLimit;
    int exit;
    std::string err;  // its first line
};
void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.name;
}

class RefusedWrite : public Import, public ::testing::WithParamInterface<Refusal> {};

// The CSV has a Memo column and a good row, so a refusal can come only from the folder, the
// password or the size limit.
TEST_P(RefusedWrite, LeavesNothingNewBehind) {
    const Refusal& c = GetParam();
    if (c.before) c.before(dir);
    // Taken after the preparation and before the import, so that files the case itself put there
    // count as old ones and must still be there afterwards.
    const std::vector<std::string> before = entries();
    const Result r = import(h.substr(0, h.size() - 1) + ",Memo\n" + "Eins,A,,,,,,,,,,,0,a\n",
                            c.options, c.password, c.fileSizeLimit);
    EXPECT_EQ(r.exit, c.exit);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.err) << r.err;
    std::vector<std::string> after = entries();
    // in.csv is written by import() and not by the tool, so it is left out of both lists before
    // they are compared.
    std::erase(after, "in.csv");
    std::vector<std::string> expected = before;
    std::erase(expected, "in.csv");
    EXPECT_EQ(after, expected);
}

// A password of 51 characters is one too many. In the last case the limit is 400 bytes: the memo
// file of one line needs 151 and is written, then the catalogue fails, and both the file and the
// folder made for it have to disappear again.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedWrite,
    ::testing::Values(
        Refusal{"NewFileExists",
                {},
                [](const fixture::TempDir& t) { fixture::writeFile(t.file("neu.lit"), "x"); },
                "geheim\n",
                0,
                2,
                "neu.lit: File vorhanden !"},
        Refusal{"MemoDirHoldsMemoFiles", memos,
                [](const fixture::TempDir& t) {
                    std::filesystem::create_directory(t.path() / "memos");
                    // The name is in capitals because a folder from an older system may spell it
                    // so. It must still count as a memo file, even when it is empty and its number
                    // is not the one the import would use first.
                    fixture::writeFile(t.file("memos/3.LIT"), "");
                },
                "geheim\n", 0, 2, "Das Memo-Verzeichnis memos enthält schon Memodateien (3.LIT)."},
        Refusal{"MemoDirIsAFile", memos,
                [](const fixture::TempDir& t) { fixture::writeFile(t.file("memos"), ""); },
                "geheim\n", 0, 2, "memos ist kein Verzeichnis."},
        Refusal{"MemoDirParentMissing",
                {"--memo-dir", "nix/memos"},
                nullptr,
                "geheim\n",
                0,
                2,
                "nix/memos: Path not found"},
        Refusal{"PasswordTooLong", memos, nullptr, std::string(51, 'p') + "\n", 0, 3,
                "Das Passwort ist nicht erlaubt: höchstens 50 Zeichen, die Windows-1252 kennt, "
                "und keine Steuerzeichen."},
        Refusal{"PasswordWithAControlCharacter", memos, nullptr, "ge\theim\n", 0, 3,
                "Das Passwort ist nicht erlaubt: höchstens 50 Zeichen, die Windows-1252 kennt, "
                "und keine Steuerzeichen."},
        // The memo file fits, the catalogue does not: the memos and their new folder go.
        Refusal{"FailedSaveTakesItsMemosBack", memos, nullptr, "geheim\n", 400, 2,
                "neu.lit: Disk write error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Import, MemoDirWantsAMemoColumn) {
    // The row is good, so the refusal is about the options: exit 1 for wrong use, not 4 for faulty
    // data. rfind() with position 0 tests just the beginning of the message.
    const Result r = import(h + row({}), memos);
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err.rfind("quillora-tool: --memo-dir braucht eine Spalte Memo", 0), 0u) << r.err;
    EXPECT_FALSE(exists("neu.lit"));
    EXPECT_FALSE(exists("memos"));
}

}  // namespace

namespace {

// ---- files as other programs save them ------------------------------------------------------

struct Reading {
    // Unlike BadRow this holds the complete standard error, so a hint or warning too many fails
    // the case. An empty exported means that no catalogue may have been made.
    const char* name;
    std::string file;
    std::vector<std::string> options;
    int exit;
    std::string err;
    std::string exported;  // the new catalogue's export, when one is written
};
void PrintTo(const Reading& r, std::ostream* os) {
    *os << r.name;
}

class ReadsTheFile : public Import, public ::testing::WithParamInterface<Reading> {};

// Checks the messages first and then what was really stored, by exporting neu.lit as UTF-8 with
// commas, whatever encoding and layout the source had.
TEST_P(ReadsTheFile, AsItIsEncodedAndLaidOut) {
    const Reading& c = GetParam();
    const Result r = import(c.file, c.options);
    EXPECT_EQ(r.exit, c.exit) << r.err;
    EXPECT_EQ(r.err, c.err);
    if (c.exported.empty())
        EXPECT_FALSE(exists("neu.lit"));
    else
        EXPECT_EQ(exported("neu.lit").out, c.exported);
}

// A plain list with a single author column. The import has to split it: "Max Müller" becomes the
// name Müller and the first name Max.
const std::string listHeader = "Titel;Autor\r\n";
// Latin-1 text as UTF-16LE.
std::string utf16le(std::string_view latin1) {
    // A Latin-1 byte has the same value as its Unicode code point, so the low byte is the
    // character and the high byte is 0: Ä becomes C4 00. That does not hold for the characters
    // Windows-1252 puts at 80 to 9F, such as the euro sign.
    std::string s;
    for (char c : latin1) s += std::string{c, '\0'};
    return s;
}
const std::string exportHeader = header + "\n";

// Three results worth tracing: the long title is cut at 48 characters, because the next word would
// bring it to 52 and 51 fit. 306406152 has nine digits and becomes a valid ISBN-10 with a 0 in
// front. 3-596-29433-8 gives the weighted sum 285, no multiple of 11, so it is warned about in a
// list but not in the program's own export.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadsTheFile,
    ::testing::Values(
        Reading{"Windows1252",
                listHeader + "\xC4rger;Max M\xFCller\r\n",
                {},
                0,
                "Hinweis: Die Datei ist kein gültiges UTF-8; sie wird als Windows-1252 gelesen "
                "(so speichert Excel unter Windows). Mit --encoding lässt sich eine andere "
                "Kodierung angeben.\n",
                exportHeader + "Ärger,Müller,Max,,,,,,,,,,0\n"},
        Reading{"Utf16WithByteOrderMark",
                "\xFF\xFE" + utf16le("Titel;Autor\n\xC4r;B C\n"),
                {},
                0,
                "",
                exportHeader + "Är,C,B,,,,,,,,,,0\n"},
        Reading{"Utf8GivenForWindows1252",
                listHeader + "\xC4rger;Max\r\n",
                {"--encoding", "utf-8"},
                4,
                "Zeile 2, Spalte Titel: Der Text ist kein gültiges UTF-8; die Datei muss in UTF-8 "
                "gespeichert sein.\nNichts geschrieben: 1 Fehler.\n",
                ""},
        Reading{"Utf8ReadAsWindows1252",
                exportHeader + "\xC3\x9C"
                               "ber,N,,,,,,,,,,,0\n",
                {"--encoding", "windows-1252"},
                0,
                "Warnung: Zeile 2, Spalte Titel: „Ãœber“ sieht aus wie UTF-8, das als "
                "Windows-1252 gelesen wurde; mit --encoding utf-8 wird es richtig gelesen.\n",
                exportHeader + "Ãœber,N,,,,,,,,,,,0\n"},
        Reading{"EmptyColumnsAndRowsAfterTheLast",
                "Titel;Autor;;\nA;B C;;\n;;;\n  ; ;;\nD;E;;\n",
                {},
                0,
                "Hinweis: 2 leere Zeilen und 2 leere Spalten am Ende übergangen.\n",
                exportHeader + "A,C,B,,,,,,,,,,0\nD,E,,,,,,,,,,,0\n"},
        Reading{"TabSeparated",
                "Titel\tAutor\tVerlag\nA, B; C\tD\tE\n",
                {},
                0,
                "",
                exportHeader + "\"A, B; C\",D,,E,,,,,,,,,0\n"},
        Reading{
            "TruncatedAtAWord",
            listHeader + "Die Leiden des jungen Werthers und andere Briefe aus Wetzlar;Goethe\n",
            {"--truncate"},
            0,
            "Warnung: Zeile 2, Spalte Titel: auf 48 Zeichen gekürzt: „Die Leiden des jungen "
            "Werthers und andere Briefe“.\n",
            exportHeader + "Die Leiden des jungen Werthers und andere Briefe,Goethe,,,,,,,,,,,0\n"},
        Reading{"SpreadsheetLostTheLeadingZero",
                exportHeader + "T,N,,,,,,,,306406152,,,0\n",
                {},
                0,
                "Warnung: Zeile 2, Spalte ISBN: „306406152“ hat seine führende Null verloren (wie "
                "es eine Tabellenkalkulation tut) und wird „0306406152“.\n",
                exportHeader + "T,N,,,,,,,,0306406152,,,0\n"},
        Reading{"WrongCheckDigitFromAList",
                "Titel;Autor;ISBN\nT;N;3-596-29433-8\n",
                {},
                0,
                "Warnung: Zeile 2, Spalte ISBN: „3-596-29433-8“ ist keine ISBN-10 oder ISBN-13 mit "
                "stimmender Prüfziffer und wird so übernommen.\n",
                exportHeader + "T,N,,,,,,,,3-596-29433-8,,,0\n"},
        // The catalogue's own ISBNs come back as they were typed, without a word.
        Reading{"WrongCheckDigitInTheExport",
                exportHeader + "T,N,,,,,,,,3-596-29433-8,,,0\n",
                {},
                0,
                "",
                exportHeader + "T,N,,,,,,,,3-596-29433-8,,,0\n"},
        Reading{"ImpossibleDate",
                exportHeader + "T,N,,,,,,,,,31.02.26,,0\n",
                {},
                0,
                "Warnung: Zeile 2, Spalte Abgabedatum: „31.02.26“ ist kein Tag des Kalenders und "
                "wird „31.02.26“; die Suche nach überfälligen Büchern meldet das Buch vom "
                "01.03.26 an als überfällig.\n",
                exportHeader + "T,N,,,,,,,,,31.02.26,,0\n"},
        Reading{"MapNamesAColumnThatIsNotThere",
                listHeader + "A;B\n",
                {"--map", "Titel=Titel,Name=Verfasser"},
                4,
                "Zeile 1: Die Spalte „verfasser“ aus --map gibt es in der Kopfzeile nicht.\n"
                "Nichts geschrieben: 1 Fehler.\n",
                ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Import, DryRunShowsWhatWouldBeStoredAndWritesNothing) {
    // Once the CSV quoting is undone, the ISBN field reads ="306406152", a form that keeps
    // spreadsheets from treating it as a number. That wrapping has to come off before the lost 0
    // is put back. The ISBN13 field holds the same wrapping around nothing and must not displace
    // the ISBN.
    write("in.csv",
          "Book Id,Title,Author,Author l-f,ISBN,ISBN13,My Rating\n"
          "1,Der Process,Franz Kafka,\"Kafka, Franz\",\"=\"\"306406152\"\"\",=\"\",4\n");
    // Neither a password nor a new file's name is given, since a dry run makes no catalogue that
    // would need them.
    const Result r = tool({"import", "--dry-run", "in.csv"});
    EXPECT_EQ(r.exit, 0) << r.err;
    // In a dry run the warning belongs to the report on standard output, where it stands between
    // the columns and the sample rows. Standard error stays empty.
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "Format: Goodreads (Export der Bibliothek) (an der Kopfzeile erkannt)\n"
              "Kodierung: UTF-8, Trennzeichen: Komma\n"
              "Spalten:\n"
              "  Book Id → (nicht übernommen)\n"
              "  Title → Titel\n"
              "  Author → Name und Vorname (Vorname Nachname)\n"
              "  Author l-f → Name und Vorname (Nachname, Vorname)\n"
              "  ISBN → ISBN\n"
              "  ISBN13 → ISBN\n"
              "  My Rating → (nicht übernommen)\n"
              "Warnung: Zeile 2, Spalte ISBN: „=\"306406152\"“ hat seine führende Null verloren "
              "(wie es eine Tabellenkalkulation tut) und wird „0306406152“.\n"
              "Die ersten Zeilen, wie sie gespeichert würden:\n"
              "  Zeile 2: Titel „Der Process“ Name „Kafka“ Vorname „Franz“ ISBN „0306406152“\n"
              "1 Datensatz würde geschrieben; nichts wurde geschrieben.\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"in.csv"});
}

TEST_F(Import, UnknownFormatAndBadMapAreWrongUse) {
    write("in.csv", "Titel\nA\n");
    const Result format = tool({"import", "--format", "excel", "in.csv", "neu.lit"});
    EXPECT_EQ(format.exit, 1);
    EXPECT_EQ(format.err.substr(0, format.err.find('\n')),
              "quillora-tool: --format kennt quillora, goodreads, librarything, calibre, "
              "tellico, tabelle, nicht „excel“.");
    // The field stands to the left of the equals sign and the column to the right. Autor is no
    // field of the catalogue, which is wrong use whatever the file holds. A known field with a
    // column missing from the header is instead a fault of the data with exit 4, as in
    // MapNamesAColumnThatIsNotThere.
    const Result map = tool({"import", "--map", "Autor=Name", "in.csv", "neu.lit"});
    EXPECT_EQ(map.exit, 1);
    EXPECT_EQ(map.err.substr(0, map.err.find('\n')),
              "quillora-tool: --map: „Autor“ ist kein Feld des Katalogs (Titel, Name, Vorname, "
              "Verlag, Diskriptor 1 bis Diskriptor 5, Diskriptor, ISBN, Abgabedatum, Signatur, "
              "Memo).");
}

}  // namespace

namespace {

// ---- spreadsheets --------------------------------------------------------------------------

class SheetRoundTrip : public Import, public ::testing::WithParamInterface<const char*> {};

// The values are ones a spreadsheet likes to turn into numbers or dates: 0306406152, 001 and 0012
// would lose their zeros, and 01.02.03 could become a day in another form. They must come back as
// the same texts.
TEST_P(SheetRoundTrip, GivesTheCatalogueBackAsItWas) {
    fixture::Fields book;
    book.Titel = "Ein Buch";
    book.Name = "Autor";
    book.ISBN = "0306406152";
    book.signatur = "001";
    book.diskriptor[0] = "0012";
    book.Abgdatum = "01.02.03";
    catalogue("k.lit", {.passwort = tooltest::scrambled("geheim")}, {book});
    // The ending is all that tells the tool which kind of sheet to write.
    const std::string sheet = std::string("k.") + GetParam();
    const Result out = tool({"export", "--password-stdin", "--output", sheet, "k.lit"}, "geheim\n");
    ASSERT_EQ(out.exit, 0) << out.err;
    const Result in = tool({"import", "--password-stdin", sheet, "neu.lit"}, "geheim\n");
    ASSERT_EQ(in.exit, 0) << in.err;
    // No warning may appear: an ISBN that had lost its 0 would be repaired on import, and the
    // comparison below would not notice. The empty standard error shows that no repair was needed.
    EXPECT_EQ(in.err, "");
    EXPECT_EQ(exported("neu.lit").out, exported("k.lit").out);
}

INSTANTIATE_TEST_SUITE_P(Cases, SheetRoundTrip, ::testing::Values("ods", "xlsx"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
