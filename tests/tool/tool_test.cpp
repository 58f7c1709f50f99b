// SPDX-License-Identifier: GPL-3.0-or-later
// quillora-tool run as a program on catalogue files written for each test: what it
// prints, where, and its exit status.

#include <sys/stat.h>

#include "tests/tool/run.h"

namespace {

using fixture::passwordRecord;
using fixture::record;
using tooltest::Result;
using tooltest::scrambled;

// One run of the tool: what goes in and what must come out. The strings out and err are compared
// whole, so a missing line end or a stray warning fails the case.
struct Call {
    const char* what;
    std::vector<std::string> args;
    std::string input;  // standard input
    std::string mask;   // QUILLORA_PASSWORD_MASK; empty: not set
    int exit;
    std::string out;  // exactly
    std::string err;  // exactly
};
// googletest finds this function through the type of its argument, so it has to stand in the same
// namespace as Call. A failed case is then reported by its name instead of a dump of the struct.
void PrintTo(const Call& r, std::ostream* os) {
    *os << r.what;
}

// The export of k.lit as SetUp writes it. A field with a comma, a quote, a line feed or a carriage
// return is put in quotes and a quote inside it is doubled, so Goe"the becomes "Goe""the"; the
// other fields stay bare. The text comes out in UTF-8.
const std::string csv =
    "Titel,Name,Vorname,Verlag,Diskriptor 1,Diskriptor 2,Diskriptor 3,Diskriptor 4,"
    "Diskriptor 5,ISBN,Abgabedatum,Signatur,Memo-Nr\n"
    "\"Faust, Teil 1\",\"Goe\"\"the\",\"J.\nW.\",\"Re\rclam\",Drama,\xe2\x82\xac,d3,d4,"
    "\xc3\xa4\xc3\xb6\xc3\xbc,3-15,24.12.99,G 1,513\n"
    "Plain,,,,,,,,,,,,0\n";

// These lines show the values SetUp puts in the password record: sort criterion 2 prints as Autor,
// and a sortabwaerts of 0 prints as absteigend, whatever the field's name suggests.
const std::string infoText =
    "Datens\xc3\xa4tze: 2\n"
    "Memo-Z\xc3\xa4hler: 5\n"
    "Sortiert nach: Autor\n"
    "Sortierrichtung: absteigend\n"
    "Memo-Verzeichnis: C:\\MEMO\n";

// The title line with its line feed, which is the whole export of a catalogue without books. It is
// cut from csv and must stay below it, since constants of one source file are initialised in the
// order they are written.
const std::string header = csv.substr(0, csv.find('\n') + 1);

// The same catalogue for a spreadsheet set to German: a comma needs no quotes now,
// and a line break inside a field stays what it is.
const std::string csvGerman =
    "\xef\xbb\xbfTitel;Name;Vorname;Verlag;Diskriptor 1;Diskriptor 2;Diskriptor 3;Diskriptor 4;"
    "Diskriptor 5;ISBN;Abgabedatum;Signatur;Memo-Nr\r\n"
    "Faust, Teil 1;\"Goe\"\"the\";\"J.\nW.\";\"Re\rclam\";Drama;\xe2\x82\xac;d3;d4;"
    "\xc3\xa4\xc3\xb6\xc3\xbc;3-15;24.12.99;G 1;513\r\n"
    "Plain;;;;;;;;;;;;0\r\n";

// With the memo column: memo 513 is not there (its folder is a DOS path with nothing
// beside the catalogue), so the column stays empty and the entry is named.
const std::string csvWithMemos =
    header.substr(0, header.size() - 1) + ",Memo\n" +
    "\"Faust, Teil 1\",\"Goe\"\"the\",\"J.\nW.\",\"Re\rclam\",Drama,\xe2\x82\xac,d3,d4,"
    "\xc3\xa4\xc3\xb6\xc3\xbc,3-15,24.12.99,G 1,513,\n"
    "Plain,,,,,,,,,,,,0,\n";
// The name appears here as stored, without the doubled quote of the CSV. The literal is broken
// before Faust because F is a hex digit and would be read as part of the escape before it.
const std::string missingMemo =
    "Warnung: Eintrag \xe2\x80\x9e"
    "Faust, Teil 1\xe2\x80\x9c (Goe\"the), Memo 513 "
    "(C:\\MEMO/513.lit): Path not found; die Spalte Memo bleibt leer.\n";

// Gives each test its own folder of six files, from a good catalogue to an empty one. Tests that
// compare entries() with a full list of names depend on this set, so a file added here has to be
// added there too.
class Tool : public tooltest::Tool {
  protected:
    void SetUp() override {
        // Despite its name this holds the bytes of the catalogue, not a path: the password record
        // first, then the two books.
        const std::string cataloguePath = passwordRecord({.passwort = scrambled("geheim"),
                                                          .datensatzzahl = "2",
                                                          .MaxMemoZahl = "5",
                                                          .sortkriterium = "2",
                                                          .sortabwaerts = "0",
                                                          .memodir = "C:\\MEMO"}) +
                                          record(fixture::sample()) + record("Plain");
        fixture::writeFile(dir.file("k.lit"), cataloguePath);
        // The cut falls at 394 * 2 + 100 = 888 bytes, partway through a record, so the start of
        // the file is good and the read error comes later. Unlike null.lit, this file makes export
        // name the salvage command.
        fixture::writeFile(dir.file("kurz.lit"), cataloguePath.substr(0, 394 * 2 + 100));
        fixture::writeFile(dir.file("leer.lit"), passwordRecord());
        fixture::writeFile(dir.file("null.lit"), "");
        // The password is stored as the one Windows-1252 byte e4. A user types it as the two UTF-8
        // bytes c3 a4, so it matches only if the input is converted before it is compared.
        fixture::writeFile(dir.file("umlaut.lit"),
                           passwordRecord({.passwort = scrambled("B\xe4r")}));
        // Scrambled with the mask 01 instead of the default, so the case that opens it passes 01
        // in QUILLORA_PASSWORD_MASK.
        fixture::writeFile(dir.file("maske.lit"),
                           passwordRecord({.passwort = scrambled("geheim", '\x01')}));
    }

    Result run(const Call& r) { return tool(r.args, r.input, r.mask); }
};

// SetUp runs again for every parameter, so no case sees files changed by another.
class ToolRun : public Tool, public ::testing::WithParamInterface<Call> {};

// Checking both streams catches a warning that lands among the rows: csvWithMemos must arrive on
// standard output while missingMemo goes to standard error.
TEST_P(ToolRun, AnswersWithTheRightStatusAndStreams) {
    const Result r = run(GetParam());
    EXPECT_EQ(r.exit, GetParam().exit);
    EXPECT_EQ(r.out, GetParam().out);
    EXPECT_EQ(r.err, GetParam().err);
}

const std::string wrong = "Passwort stimmt nicht!\n";
// The password option stands before the command here and after the file in the Info case; both
// places are accepted.
const std::vector<std::string> exportK = {"--password-stdin", "export", "k.lit"};

// The password is the first line of standard input without its LF or CR LF; later lines are
// ignored, and the end of input ends it too. Upper case, a trailing blank and a NUL all count. The
// NUL case states its length of 11 (6 letters, the NUL, xyz and the line feed), since a string
// built without it would stop at geheim, the right password. Status 3 is a wrong password, 2 a
// file that cannot be read. Case names become test names, so they must be unique and without
// blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolRun,
    ::testing::Values(
        Call{"ExportQuotesAndDecodes", exportK, "geheim\n", "", 0, csv, ""},
        Call{"ExportForGermanSpreadsheets",
             {"--password-stdin", "export", "--separator", ";", "--bom", "--crlf", "k.lit"},
             "geheim\n",
             "",
             0,
             csvGerman,
             ""},
        Call{"ExportWithMemosNamesAMissingOne",
             {"--password-stdin", "export", "--with-memos", "k.lit"},
             "geheim\n",
             "",
             0,
             csvWithMemos,
             missingMemo},
        Call{"Info", {"info", "k.lit", "--password-stdin"}, "geheim\n", "", 0, infoText, ""},
        Call{"PasswordLineEndsWithCrLf", exportK, "geheim\r\nrest\n", "", 0, csv, ""},
        Call{"PasswordWithoutLineEnd", exportK, "geheim", "", 0, csv, ""},
        Call{"PasswordInOtherCase", exportK, "Geheim\n", "", 3, "", wrong},
        Call{"PasswordWithTrailingBlank", exportK, "geheim \n", "", 3, "", wrong},
        Call{"PasswordWithANul", exportK, std::string("geheim\0xyz\n", 11), "", 3, "", wrong},
        Call{"NoPasswordGiven", exportK, "", "", 3, "", wrong},
        Call{"EmptyPassword", {"--password-stdin", "export", "leer.lit"}, "\n", "", 0, header, ""},
        Call{"EmptyPasswordRefusesText",
             {"--password-stdin", "info", "leer.lit"},
             "x\n",
             "",
             3,
             "",
             wrong},
        Call{"PasswordTypedInUtf8",
             {"--password-stdin", "export", "umlaut.lit"},
             "B\xc3\xa4r\n",
             "",
             0,
             header,
             ""},
        Call{"PasswordNotInWindows1252",
             {"--password-stdin", "export", "umlaut.lit"},
             "B\xe2\x88\x80r\n",
             "",
             3,
             "",
             wrong},
        Call{"MaskFromTheEnvironment",
             {"--password-stdin", "export", "maske.lit"},
             "geheim\n",
             "01",
             0,
             header,
             ""},
        Call{"MissingFile",
             {"--password-stdin", "export", "nix.lit"},
             "geheim\n",
             "",
             2,
             "",
             "nix.lit: File not found\n"},
        Call{"MissingDirectory",
             {"--password-stdin", "info", "nix/k.lit"},
             "geheim\n",
             "",
             2,
             "",
             "nix/k.lit: Path not found\n"},
        Call{"TruncatedFileGivesNoPartialCsvAndNamesSalvage",
             {"--password-stdin", "export", "kurz.lit"},
             "geheim\n",
             "",
             2,
             "",
             "kurz.lit: Disk read error\nkurz.lit lässt sich nicht ganz lesen. \"quillora-tool "
             "salvage kurz.lit NEUEDATEI\" rettet jeden ganzen Datensatz in eine neue Datei.\n"},
        Call{"EmptyFile",
             {"--password-stdin", "export", "null.lit"},
             "",
             "",
             2,
             "",
             "null.lit: Disk read error\n"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Tool, UsageErrorsExitWith1AndPrintNothing) {
    // The calls cover a missing or unknown command, too few or too many files, options of export
    // given to info or salvage, a separator that is not taken, and an output that is empty or is
    // the catalogue under another spelling.
    const std::vector<std::vector<std::string>> calls = {
        {},
        {"frob", "k.lit"},
        {"export"},
        {"export", "k.lit", "l.lit"},
        {"--bogus", "export", "k.lit"},
        {"export", "k.lit"},  // no terminal to ask on
        {"export", "--separator", "|", "k.lit"},
        {"export", "--output", "", "k.lit"},
        {"export", "--output", "./k.lit", "k.lit"},
        {"info", "--bom", "k.lit"},
        {"salvage", "--separator", ";", "k.lit", "neu.lit"},
        {"import", "a.csv"},
    };
    for (const auto& args : calls) {
        const Result r = tool(args, "geheim\n");
        EXPECT_EQ(r.exit, 1) << ::testing::PrintToString(args);
        EXPECT_EQ(r.out, "");
        // With the start position 0, rfind can match only at the very beginning, so this asks
        // whether the message starts with the program's name.
        EXPECT_EQ(r.err.rfind("quillora-tool: ", 0), 0u) << r.err;
    }
}

// --output writes the file whole or not at all.
TEST_F(Tool, OutputIsWrittenWholeOrNotAtAll) {
    // The list ends with the output's name, so that with() can add the catalogue as the last
    // argument to a copy.
    const std::vector<std::string> args = {"--password-stdin", "export", "--output", "aus.csv"};
    auto with = [&](const char* file) {
        std::vector<std::string> a = args;
        a.push_back(file);
        return a;
    };
    const Result made = tool(with("k.lit"), "geheim\n");
    EXPECT_EQ(made.exit, 0) << made.err;
    EXPECT_EQ(made.out, "");
    EXPECT_EQ(read("aus.csv"), csv);

    // The three failing runs below must all leave this old text in place; the one read after them
    // checks it.
    write("aus.csv", "alt");
    // The disk takes no more than 100 bytes of any file: the header alone is longer.
    const Result full = tool(with("k.lit"), "geheim\n", "", 100);
    // An output that cannot be written has the same status as a catalogue that cannot be read. The
    // message tells them apart by starting with Ausgabe.
    EXPECT_EQ(full.exit, 2);
    EXPECT_EQ(full.err, "Ausgabe aus.csv: Disk write error\n");
    // A file that cannot be read whole writes nothing either.
    const Result torn = tool(with("kurz.lit"), "geheim\n");
    EXPECT_EQ(torn.exit, 2);
    const Result wrongPassword = tool(with("k.lit"), "falsch\n");
    EXPECT_EQ(wrongPassword.exit, 3);
    EXPECT_EQ(read("aus.csv"), "alt");

    // The missing folder is reported and not created: nix would otherwise show up in the list of
    // entries below.
    const Result noFolder =
        tool({"--password-stdin", "export", "--output", "nix/aus.csv", "k.lit"}, "geheim\n");
    EXPECT_EQ(noFolder.exit, 2);
    EXPECT_EQ(noFolder.err, "Ausgabe nix/aus.csv: Path not found\n");
    // Nothing is left behind: no temporary file beside the output.
    EXPECT_EQ(entries(), (std::vector<std::string>{"aus.csv", "k.lit", "kurz.lit", "leer.lit",
                                                   "maske.lit", "null.lit", "umlaut.lit"}));
}

// A catalogue from a DOS disk: its memo folder is stored as C:\KATALOG\MEMOS, and the
// folder lies beside it with its memo files in capitals; the tool is run from elsewhere.
TEST_F(Tool, FindsTheMemosOfACatalogueFromADosDiskBesideIt) {
    // Only the last part of the stored path exists here. The tool is given disk/k.lit, so it has
    // to look for MEMOS next to the catalogue and not in its working directory.
    std::filesystem::create_directories(dir.path() / "disk" / "MEMOS");
    fixture::writeFile(
        dir.file("disk/k.lit"),
        passwordRecord({.MaxMemoZahl = "1", .memodir = "C:\\KATALOG\\MEMOS"}) + record("Faust", 1));
    std::string memo = "Alt\r\n";
    // The memo file is filled up to 151 bytes with NULs. The export has to drop them and the final
    // line end, as the column reads just Alt.
    memo.resize(151, '\0');
    // For number 1 the plain file name would be 1.lit, as 513.lit is in missingMemo. Where the
    // file system tells capitals apart, 1.LIT has to be found as well.
    fixture::writeFile(dir.file("disk/MEMOS/1.LIT"), memo);
    const Result r = tool({"export", "--password-stdin", "--with-memos", "disk/k.lit"}, "\n");
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The title line loses its line feed so that the extra column can be added in front of a new
    // one.
    EXPECT_EQ(r.out, header.substr(0, header.size() - 1) + ",Memo\nFaust,,,,,,,,,,,,1,Alt\n");
    const Result info = tool({"info", "--password-stdin", "disk/k.lit"}, "\n");
    EXPECT_NE(info.out.find("Memo-Verzeichnis: C:\\KATALOG\\MEMOS (gefunden: disk/MEMOS)\n"),
              std::string::npos)
        << info.out;
}

// Read as hexadecimal, 41 is the letter A, while the 01 of MaskFromTheEnvironment is a control
// character. The refusal has status 1, like a usage error, although the password is right for
// k.lit.
TEST_F(Tool, RefusesAMaskThatATypedCharacterCouldHave) {
    const Result r = tool(exportK, "geheim\n", "41");
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("QUILLORA_PASSWORD_MASK"), std::string::npos);
}

// Looks for fragments only, so the wording around them may change. A number between blanks, such
// as "  3  ", is meant to find its row in the list of statuses and not a digit in a sentence.
TEST_F(Tool, HelpOfEachCommandNamesItsOptionsAndStatuses) {
    struct Case {
        std::vector<std::string> args;
        std::vector<const char*> parts;
    } const cases[] = {
        {{"--help"},
         {"export DATEI", "info DATEI", "import TABELLE NEUEDATEI", "overdue DATEI",
          "salvage DATEI NEUEDATEI", "--password-stdin", "Rückgabewerte", "  3  ", "  4  "}},
        {{"export", "--help"},
         {"RFC 4180", "Memo-Nr", "--separator", "--bom", "--crlf", "--quote-all", "Apostroph",
          "--with-memos", "--output", "Passwort stimmt nicht!", "Rückgabewerte"}},
        {{"info", "-h"}, {"Memo-Verzeichnis", "--password-stdin", "Rückgabewerte"}},
        {{"import", "--help"},
         {"--memo-dir", "TT.MM.JJ", "51", "Windows-1252", "zweimal", "--format", "--map",
          "--encoding", "--truncate", "--dry-run", "tellico", "calibre", "goodreads",
          "librarything", "Rückgabewerte", "  4  "}},
        {{"overdue", "--help"},
         {"--date", "--sort date", "--csv", "--with-memos", "Rückgabewerte", "  1  Kein Buch",
          "  2  "}},
        {{"salvage", "--help"},
         {"NEUEDATEI", "nie geschrieben", "--keep-all", "--password-stdin", "Rückgabewerte"}},
    };
    for (const auto& c : cases) {
        // Neither a password nor a file is given, so the help has to be answered before either is
        // asked for.
        const Result r = tool(c.args);
        EXPECT_EQ(r.exit, 0) << c.args[0];
        EXPECT_EQ(r.err, "");
        for (const char* part : c.parts)
            EXPECT_NE(r.out.find(part), std::string::npos) << c.args[0] << ": " << part;
    }
}

}  // namespace

namespace {

// The files a command may read but must never replace, and the names that must not
// be looked for anywhere but where they point.
class ToolFiles : public Tool {
  protected:
    Result exportTo(const std::string& output, const std::string& catalogue = "k.lit") {
        return tool({"--password-stdin", "export", "--output", output, catalogue}, "geheim\n");
    }
};

TEST_F(ToolFiles, TheOutputIsNeverTheCatalogueItsBackupOrItsLock) {
    const std::string before = read("k.lit");
    // Known texts in the backup and the lock show at the end whether a refused run touched them.
    write("k.lit~", "Sicherung");
    write(".k.lit.lock", "Sperre");
    // A hard link is the same file under a second name, and resolving its path does not lead back
    // to k.lit. Comparing names is therefore not enough to refuse it.
    std::filesystem::create_hard_link(dir.path() / "k.lit", dir.path() / "zweiter.lit");
    // What counts is where the link leads and not its own name, so the message has to speak of the
    // backup.
    std::filesystem::create_symlink("k.lit~", dir.path() / "verweis.csv");
    struct Case {
        const char* output;
        const char* what;
    } const cases[] = {
        {"k.lit", "der Katalog k.lit selbst"},
        {"./k.lit", "der Katalog k.lit selbst"},
        {"zweiter.lit", "der Katalog k.lit selbst"},
        {"k.lit~", "die Sicherung des Katalogs k.lit"},
        {"verweis.csv", "die Sicherung des Katalogs k.lit"},
        {".k.lit.lock", "die Sperrdatei des Katalogs k.lit"},
    };
    for (const auto& c : cases) {
        const Result r = exportTo(c.output);
        EXPECT_EQ(r.exit, 1) << c.output;
        EXPECT_EQ(r.err, std::string("quillora-tool: --output ") + c.output + " ist " + c.what +
                             "; dorthin schreibt quillora-tool keine Ausgabe.\n"
                             "Hilfe: quillora-tool export --help\n")
            << c.output;
    }
    // overdue --csv writes through the same door.
    const Result overdue =
        tool({"--password-stdin", "overdue", "--csv", "--output", "k.lit", "k.lit"}, "geheim\n");
    // Status 2 and not 1 as for export, because the help of overdue gives 1 the meaning Kein Buch.
    EXPECT_EQ(overdue.exit, 2) << overdue.err;
    EXPECT_EQ(read("k.lit"), before);
    EXPECT_EQ(read("k.lit~"), "Sicherung");
    EXPECT_EQ(read(".k.lit.lock"), "Sperre");
}

TEST_F(ToolFiles, ANewFileIsTheNameGivenNotOneAlongThePath) {
    // "ls" exists along $PATH, but not here: the name given is the file in this folder.
    write("a.csv",
          "Titel,Name,Vorname,Verlag,Diskriptor 1,Diskriptor 2,Diskriptor 3,Diskriptor 4,"
          "Diskriptor 5,ISBN,Abgabedatum,Signatur\nFaust,Goethe,,,,,,,,,,\n");
    const Result imported = tool({"--password-stdin", "import", "a.csv", "ls"}, "geheim\n");
    EXPECT_EQ(imported.exit, 0) << imported.err;
    EXPECT_TRUE(exists("ls"));
    const Result salvaged = tool({"salvage", "ls", "cat"});
    EXPECT_EQ(salvaged.exit, 0) << salvaged.err;
    // Every record in ls is whole, so the salvaged copy has to equal it byte for byte.
    EXPECT_EQ(read("cat"), read("ls"));
    // And a catalogue to read is not found along $PATH either.
    const Result none = tool({"--password-stdin", "info", "sh"}, "\n");
    EXPECT_EQ(none.exit, 2);
    EXPECT_EQ(none.err, "sh: File not found\n");
}

TEST_F(ToolFiles, ACatalogueThatMayNotBeWrittenIsStillRead) {
    // A file this user may read but not write, as on a read-only disk.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    // Mode 0444 on the file alone: the folder was just opened to everyone, so its rights would not
    // stop a file from being made beside the catalogue. The list of entries at the end looks for
    // one.
    std::filesystem::permissions(dir.path() / "k.lit", std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::group_read |
                                                           std::filesystem::perms::others_read);
    // The date in 2030 makes the sample's 24.12.99 overdue, so overdue has a row to print and
    // answers 0 instead of 1.
    const std::vector<std::vector<std::string>> calls = {
        {"--password-stdin", "info", "k.lit"},
        {"--password-stdin", "export", "k.lit"},
        {"--password-stdin", "overdue", "--date", "01.01.2030", "k.lit"},
    };
    for (const auto& args : calls) {
        const Result r = tool(args, "geheim\n", {}, 0, true);
        EXPECT_EQ(r.exit, 0) << args[1] << ": " << r.err;
        EXPECT_NE(r.out, "") << args[1];
    }
    // Nothing beside it was made or taken away.
    EXPECT_EQ(entries(), (std::vector<std::string>{"k.lit", "kurz.lit", "leer.lit", "maske.lit",
                                                   "null.lit", "umlaut.lit"}));
}

TEST_F(ToolFiles, AReplacedOutputKeepsItsModeAndAKillLeavesNothing) {
    write("aus.csv", "alt");
    // Mode 0640 differs from what a new file commonly gets, so the check below shows that the old
    // mode was carried over.
    std::filesystem::permissions(dir.path() / "aus.csv", std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write |
                                                             std::filesystem::perms::group_read);
    const Result r = exportTo("aus.csv");
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(read("aus.csv"), csv);
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("aus.csv").c_str(), &st), 0);
    // st_mode also holds the file type; the mask 07777 leaves the permission bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // Killed by the file size limit (SIGXFSZ) in the middle of the rows.
    const Result killed = [&] {
        // Started here directly because tool() with the same limit of 100 bytes ends in status 2
        // and a message, whereas this run has to die by the signal.
        QProcess p;
        p.setWorkingDirectory(QString::fromStdString(dir.path().string()));
        // Runs in the child between fork and exec, so the limit binds the tool and not the test
        // program. Only async-signal-safe calls belong in it.
        p.setChildProcessModifier([] {
            ::setsid();
            const rlimit limit{100, 100};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        p.start(QUILLORA_TOOL, {"--password-stdin", "export", "--output", "neu.csv", "k.lit"});
        p.write("geheim\n");
        p.closeWriteChannel();
        p.waitForFinished(-1);
        // The value -1 stands for death by a signal; a normal exit gives 0 to 255, so the two
        // cannot be confused.
        return Result{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, {}, {}};
    }();
    EXPECT_EQ(killed.exit, -1);
    // A process killed this way does no cleanup of its own, so an unfinished file with a name in
    // this folder would stay and be listed here.
    EXPECT_EQ(entries(), (std::vector<std::string>{"aus.csv", "k.lit", "kurz.lit", "leer.lit",
                                                   "maske.lit", "null.lit", "umlaut.lit"}));
}

}  // namespace
