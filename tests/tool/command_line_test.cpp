// SPDX-License-Identifier: GPL-3.0-or-later
// How quillora-tool reads its command line: options with one dash or two, values after
// '=' or as the next argument, "--", repeats, faults and unknown options, the
// arguments' bytes that are not UTF-8, each with the status and the texts it gives.
// None of these calls reads a catalogue: a call that is read right ends at the
// missing file.

#include <gtest/gtest.h>

#include "tests/storage/fixture.h"
#include "tests/tool/exec.h"
#include "tests/tool/run.h"
#include "tool/help.h"

namespace {

// What a call gives back.
struct Outcome {
    // Compared for equality, so the numbers are part of the contract: 0 for help, 1 for a wrong
    // call, 2 for a wrong call of overdue and for a file that cannot be opened.
    int exit;
    // Both streams are held whole, with their line ends, and are compared whole: an extra line or
    // a text on the wrong stream fails the row.
    std::string out, err;
};

// The help text on standard output.
Outcome help(const char* text) {
    // The text is taken from the tool's own header, so a new wording of the help needs no change
    // here. Nothing is appended, so the line end must be in the text itself. The empty third value
    // demands that standard error stays silent.
    return {0, text, ""};
}

// A wrong call of the command, or of no command; overdue ends it with 2, so that a
// script never takes it for "nothing due".
Outcome wrong(const std::string& message, const std::string& command = "") {
    // The second argument is the command the program has recognised, not the word that was typed:
    // frob is no command, so its row leaves it out and expects the general help line. With
    // "export" the last line reads "Hilfe: quillora-tool export --help"; without a command the
    // space after the name goes too, which keeps the line free of a double space.
    return {command == "overdue" ? 2 : 1, "",
            "quillora-tool: " + message + "\nHilfe: quillora-tool " +
                (command.empty() ? "" : command + " ") + "--help\n"};
}

// A call read right, which ends where it opens the file.
Outcome notFound(const std::string& file) {
    // No program name stands in front and no help line follows. For overdue, where a wrong call
    // gives 2 as well, this text is what would tell the two apart. The name is expected in the
    // bytes it was given in, so n\xff.lit comes back with its \xff, unlike an option or a command,
    // which is shown with a replacement character.
    return {2, "", file + ": File not found\n"};
}

// An import --dry-run whose --format is none: it shows the value as it was read.
Outcome formatRefused(const std::string& shown) {
    // The caller passes the value as it is shown, not as it was given. One replacement character
    // stands for each byte that belongs to no valid sequence: the surrogate \xed\xa0\x80 between a
    // and b gives three of them, the overlong \xc0\xaf gives two. A byte order mark at the start
    // of the argument is dropped, a later one is kept.
    return wrong(
        "--format kennt quillora, goodreads, librarything, calibre, tellico, tabelle, "
        "nicht „" +
            shown + "“.",
        "import");
}

// One row of the table below. It is an aggregate, so the braces of a row fill the members in this
// order.
struct Call {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // ASCII letters, digits or underscores, as GoogleTest demands.
    const char* what;
    // Without the program's name, which runProgram puts in front. The strings are bytes and go out
    // through c_str(), so a zero byte would end an argument early. In the rows a literal is split
    // after a hex escape when the next letter is a hex digit: "\x80b" would be read as one escape,
    // "\x80" "b" is the byte and the letter.
    std::vector<std::string> args;
    // Made by the helpers above, which keep status and wording in one place for the whole table.
    Outcome outcome;
};

// GoogleTest builds a new fixture object for each row, so no row sees files that another has left.
class CommandLine : public ::testing::TestWithParam<Call> {
  protected:
    // The program's working folder. Nothing is put into it before the run, and notFound depends on
    // that: a k.lit in here would let the export rows go on past the opening.
    fixture::TempDir dir;
};

// Runs the real program as a process of its own once per row, so the reading of the arguments, the
// status and both streams are tested together.
TEST_P(CommandLine, IsReadAsItAlwaysWas) {
    const Call& c = GetParam();
    // The child changes into the folder before it is executed, so the program's path has to be
    // absolute. The password line is offered to every call, also to those that end without reading
    // it; runProgram ignores a write that fails for that reason.
    const tooltest::Run r =
        tooltest::runProgram(QUILLORA_TOOL, c.args, "geheim\n", dir.path().string());
    // runProgram gives -1 for a program ended by a signal, 98 when the folder cannot be entered
    // and 99 when the program cannot be started. No row expects one of these, so such a failure
    // cannot pass for an answer. EXPECT lets the two texts be compared even then, which helps to
    // find the cause.
    EXPECT_EQ(r.exit, c.outcome.exit);
    EXPECT_EQ(r.out, c.outcome.out);
    EXPECT_EQ(r.err, c.outcome.err);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CommandLine,
    ::testing::Values(
        Call{"Nothing", {}, wrong("Befehl und Datei fehlen.")},
        Call{"Help", {"--help"}, help(tool::generalHelp)},
        Call{"HelpShort", {"-h"}, help(tool::generalHelp)},
        Call{"HelpOneDash", {"-help"}, help(tool::generalHelp)},
        Call{"ShortWithTwoDashes", {"--h"}, help(tool::generalHelp)},
        Call{"HelpTwice", {"--help", "--help"}, help(tool::generalHelp)},
        Call{"HelpOfACommand", {"export", "-h"}, help(tool::exportHelp)},
        Call{"HelpBeforeTheFile", {"export", "--help", "k.lit"}, help(tool::exportHelp)},
        Call{"HelpBeforeTheCommand", {"-h", "export"}, help(tool::exportHelp)},
        Call{"HelpOfAnUnknownCommand", {"frob", "--help"}, wrong("Unbekannter Befehl: frob")},
        Call{"HelpAfterADash", {"-", "--help"}, wrong("Unbekannter Befehl: -")},
        Call{"ValueToHelp", {"--help=x"}, wrong("Unexpected value after '--help'.")},
        Call{"ValueToShortHelp", {"-h=x"}, wrong("Unexpected value after '-h'.")},
        Call{"ValueMissingAtTheEnd",
             {"export", "--output"},
             wrong("Missing value after '--output'.", "export")},
        Call{"ValueMissingAfterTheFile",
             {"export", "k.lit", "--output"},
             wrong("Missing value after '--output'.", "export")},
        Call{"ValueToASwitch",
             {"export", "--bom=1", "k.lit"},
             wrong("Unexpected value after '--bom'.", "export")},
        Call{"ValueToASwitchOneDash",
             {"export", "-bom=1", "k.lit"},
             wrong("Unexpected value after '-bom'.", "export")},
        Call{"EmptyValueToASwitch",
             {"export", "--password-stdin=", "k.lit"},
             wrong("Unexpected value after '--password-stdin'.", "export")},
        Call{"LastOfTwoFaultsCounts",
             {"--bom=1", "--crlf=2"},
             wrong("Unexpected value after '--crlf'.")},
        Call{"MissingAfterUnexpected",
             {"--bom=1", "--output"},
             wrong("Missing value after '--output'.")},
        Call{"UnexpectedAfterAValue",
             {"--output=1", "--bom=2"},
             wrong("Unexpected value after '--bom'.")},
        Call{"UnknownOption",
             {"export", "--bogus", "k.lit"},
             wrong("Unbekannte Option: bogus", "export")},
        Call{"UnknownOptionsListed",
             {"--bogus", "--frob=1", "-x", "export"},
             wrong("Unbekannte Option: bogus, frob, x", "export")},
        Call{"UnknownBeforeAMissingValue",
             {"--bogus", "--output"},
             wrong("Unbekannte Option: bogus")},
        Call{"UnknownAfterAFault",
             {"export", "--b=", "--c", "k.lit"},
             wrong("Unbekannte Option: b, c", "export")},
        Call{"UnknownAmongKnown",
             {"export", "--bom", "--memo-dir", "m", "--bogus2", "k.lit"},
             wrong("Unbekannte Option: bogus2", "export")},
        Call{"UnknownWithHelp", {"-h", "--bogus"}, wrong("Unbekannte Option: bogus")},
        Call{"UnknownWithCommandHelp",
             {"export", "--help", "--bogus"},
             wrong("Unbekannte Option: bogus", "export")},
        Call{"UnknownThreeDashes",
             {"---bom", "export", "k.lit"},
             wrong("Unbekannte Option: -bom", "export")},
        Call{"UnknownNoName", {"--=x"}, wrong("Unbekannte Option: ")},
        Call{"UnknownNoNameOneDash",
             {"export", "-=", "k.lit"},
             wrong("Unbekannte Option: ", "export")},
        Call{"NamesKeepTheirCase", {"--HELP"}, wrong("Unbekannte Option: HELP")},
        Call{"OptionsKeepTheirCase",
             {"export", "--Bom", "k.lit"},
             wrong("Unbekannte Option: Bom", "export")},
        Call{"NoShortOptions",
             {"export", "-o", "x", "k.lit"},
             wrong("Unbekannte Option: o", "export")},
        Call{"ShortOptionsAreNotCompacted", {"-hx"}, wrong("Unbekannte Option: hx")},
        Call{"DoubleDashEndsOptions", {"export", "--", "--bom"}, notFound("--bom")},
        Call{"DoubleDashBeforeAll", {"--", "export", "k.lit"}, notFound("k.lit")},
        Call{"DoubleDashBeforeHelp", {"--", "--help"}, wrong("Unbekannter Befehl: --help")},
        Call{"SecondDoubleDashIsAFile",
             {"export", "--", "--", "k.lit"},
             wrong("Nach dem Befehl wird genau eine Datei erwartet.", "export")},
        Call{"DashIsAFile", {"export", "-"}, notFound("-")},
        Call{"DashIsNoCommand", {"-"}, wrong("Unbekannter Befehl: -")},
        Call{"EmptyCommand", {""}, wrong("Unbekannter Befehl: ")},
        Call{"SwitchTwice", {"export", "--bom", "--bom", "k.lit"}, notFound("k.lit")},
        Call{"LastValueCounts",
             {"export", "--separator", "x", "--separator", ";", "k.lit"},
             notFound("k.lit")},
        Call{"LastValueCountsAgain",
             {"export", "--separator", ";", "--separator", "x", "k.lit"},
             wrong("--separator ist ',' oder ';'.", "export")},
        Call{"ValueThatLooksLikeAnOption",
             {"export", "--output", "--bom", "k.lit"},
             notFound("k.lit")},
        Call{"DoubleDashAsValue", {"export", "--output", "--", "k.lit"}, notFound("k.lit")},
        Call{"ValueTakesTheFile",
             {"export", "--output=x", "--output", "k.lit"},
             wrong("Nach dem Befehl wird genau eine Datei erwartet.", "export")},
        Call{"EmptyPathAfterEquals",
             {"export", "--output=", "k.lit"},
             wrong("--output braucht einen Namen.", "export")},
        Call{"EmptyPath",
             {"export", "--output", "", "k.lit"},
             wrong("--output braucht einen Namen.", "export")},
        Call{"EqualsInAValue", {"export", "--output=a=b.csv", "k.lit"}, notFound("k.lit")},
        Call{"ValueOptionOneDash", {"export", "-output", "x", "k.lit"}, notFound("k.lit")},
        Call{"EmptyValue",
             {"export", "--separator=", "k.lit"},
             wrong("--separator ist ',' oder ';'.", "export")},
        Call{"OptionsAfterTheFile", {"export", "k.lit", "--bom"}, notFound("k.lit")},
        Call{"UnknownCommand", {"frob"}, wrong("Unbekannter Befehl: frob")},
        Call{"OptionWithoutCommand", {"--bom"}, wrong("Befehl und Datei fehlen.")},
        Call{"ValueTakesTheOption", {"--output", "--bogus"}, wrong("Befehl und Datei fehlen.")},
        Call{"OptionOfAnotherCommand",
             {"export", "--memo-dir", "x", "k.lit"},
             wrong("Die Option --memo-dir gilt nicht für export.", "export")},
        Call{"SeparatorNotForInfo",
             {"info", "--separator", ";", "k.lit"},
             wrong("Die Option --separator gilt nicht für info.", "info")},
        Call{"TooManyFiles",
             {"export", "-", "k.lit"},
             wrong("Nach dem Befehl wird genau eine Datei erwartet.", "export")},
        Call{"InfoTakesOneFile",
             {"info", "k.lit", "l.lit"},
             wrong("Nach dem Befehl wird genau eine Datei erwartet.", "info")},
        Call{"ImportTakesTwo",
             {"import", "a.csv"},
             wrong("Nach dem Befehl werden genau zwei Dateien erwartet.", "import")},
        Call{"ImportTakesNoThird",
             {"import", "a.csv", "b.lit", "c"},
             wrong("Nach dem Befehl werden genau zwei Dateien erwartet.", "import")},
        Call{"DryRunTakesOne", {"import", "--dry-run", "a.csv"}, notFound("a.csv")},
        Call{"DryRunTakesNoThird",
             {"import", "--dry-run", "a.csv", "b.lit", "c"},
             wrong("Nach dem Befehl werden genau zwei Dateien erwartet.", "import")},
        Call{"SalvageTakesTwo",
             {"salvage", "k.lit"},
             wrong("Nach dem Befehl werden genau zwei Dateien erwartet.", "salvage")},
        Call{"OverdueWrongCallIs2",
             {"overdue"},
             wrong("Nach dem Befehl wird genau eine Datei erwartet.", "overdue")},
        Call{"OverdueUnknownOption",
             {"overdue", "--bogus", "k.lit"},
             wrong("Unbekannte Option: bogus", "overdue")},
        Call{"OverdueMissingValue",
             {"overdue", "--date"},
             wrong("Missing value after '--date'.", "overdue")},
        Call{"OverdueValueToASwitch",
             {"overdue", "--csv=1", "k.lit"},
             wrong("Unexpected value after '--csv'.", "overdue")},
        Call{"NotUtf8InAValue",
             {"import", "--dry-run", "--format", "x\xff", "a.csv"},
             formatRefused("x�")},
        Call{"NotUtf8InACommand", {"fr\xffob"}, wrong("Unbekannter Befehl: fr�ob")},
        Call{"NotUtf8InAnOption", {"--b\xffg"}, wrong("Unbekannte Option: b�g")},
        Call{"NotUtf8FileNameKept", {"export", "n\xff.lit"}, notFound("n\xff.lit")},
        Call{"CutSequence",
             {"import", "--dry-run", "--encoding", "\xc3", "a.csv"},
             wrong("--encoding kennt UTF-8, UTF-16LE, UTF-16BE und Windows-1252, nicht „�“.",
                   "import")},
        Call{"Windows1252Bytes",
             {"import", "--dry-run", "--format", "\xe4\xf6", "a.csv"},
             formatRefused("��")},
        Call{"Surrogate",
             {"import", "--dry-run", "--format",
              "a\xed\xa0\x80"
              "b",
              "a.csv"},
             formatRefused("a���b")},
        Call{"CutFourBytes",
             {"import", "--dry-run", "--format",
              "a\xf0\x9f\x98"
              "b",
              "a.csv"},
             formatRefused("a���b")},
        Call{"OverlongAndTooLong",
             {"import", "--dry-run", "--format",
              "a\xc0\xaf"
              "b\xf8\x88\x80\x80\x80"
              "c",
              "a.csv"},
             formatRefused("a��b�����c")},
        Call{"Utf8Value", {"import", "--dry-run", "--format", "Ä", "a.csv"}, formatRefused("Ä")},
        Call{"Utf8Option", {"--bög"}, wrong("Unbekannte Option: bög")},
        Call{"ByteOrderMarkBeforeACommand",
             {"\xef\xbb\xbf"
              "export",
              "--help"},
             help(tool::exportHelp)},
        Call{"ByteOrderMarkOnlyAtTheStart",
             {"import", "--dry-run", "--format", "\xef\xbb\xbfx\xef\xbb\xbf", "a.csv"},
             formatRefused("x\xef\xbb\xbf")}),
    [](const auto& info) { return std::string(info.param.what); });

// A name that is not UTF-8 is the file of those bytes, given after '=' or on its own, and
// each argument keeps its own bytes where two differ only in bytes that are not UTF-8.
TEST(CommandLineNames, KeepTheirBytes) {
    // Unlike the table's calls, these read a real catalogue, because the names of the files
    // written are what is tested. The file system must accept names that are not UTF-8.
    const fixture::TempDir dir;
    // The password in the first record is the line given on standard input below; without that
    // match the exports could not end with 0.
    fixture::writeFile(dir.file("k\xe4.lit"),
                       fixture::passwordRecord({.passwort = tooltest::scrambled("geheim")}) +
                           fixture::record("Buch"));
    // Empty is enough, as its being there is what counts. With \xe4 and \xf6 both turned into a
    // replacement character, the two names would be the same.
    fixture::writeFile(dir.file("k\xf6.lit"), "");
    // In the first call option and name share one argument, so the name must be cut at '=' from
    // the raw bytes; in the second it is an argument of its own.
    const std::vector<std::vector<std::string>> calls = {
        {"export", "--password-stdin", "--output=a\xff.csv", "k\xe4.lit"},
        {"export", "--password-stdin", "--output", "b\xfe.csv", "k\xe4.lit"},
    };
    for (const auto& args : calls) {
        // Each call is a new process and needs the password again. The relative names are looked
        // up in the test's folder, where the child is started.
        const tooltest::Run r =
            tooltest::runProgram(QUILLORA_TOOL, args, "geheim\n", dir.path().string());
        EXPECT_EQ(r.exit, 0) << r.err;
    }
    // Read under the raw name, so an export written under a converted name would fail here. The
    // first six bytes are the start of the header line, enough to show that a table was written.
    EXPECT_EQ(fixture::readFile(dir.file("a\xff.csv")).substr(0, 6), "Titel,");
    EXPECT_EQ(fixture::readFile(dir.file("b\xfe.csv")).substr(0, 6), "Titel,");
    // Two names alike but for such a byte are two files: salvage reads the first and
    // refuses to write over the second, which exists.
    const tooltest::Run r = tooltest::runProgram(
        QUILLORA_TOOL, {"salvage", "--password-stdin", "k\xe4.lit", "k\xf6.lit"}, "geheim\n",
        dir.path().string());
    EXPECT_EQ(r.exit, 2);
    // The name told is the second one, byte for byte, which shows that the refusal concerns the
    // target and not the catalogue that is read.
    EXPECT_EQ(r.err, "k\xf6.lit: File vorhanden !\n");
}

}  // namespace
