// SPDX-License-Identifier: GPL-3.0-or-later
// quillora-tool without Qt hands a call with a spreadsheet to quillora-tool-qt, which it
// finds beside itself or in ../libexec/quillora/ as the package installs it, whatever
// name it was started by; without the companion it says so and writes nothing.

#include <filesystem>

#include "tests/tool/exec.h"
#include "tests/tool/run.h"

namespace {

namespace fs = std::filesystem;

class Companion : public tooltest::Tool {
  protected:
    // A copy of the program at from, as to below the test's folder.
    std::string install(const std::string& from, const std::string& to) const {
        const fs::path target = dir.path() / to;
        fs::create_directories(target.parent_path());
        fs::copy_file(from, target);
        fs::permissions(target, fs::perms::owner_all);
        return target.string();
    }
    tooltest::Run run(const std::string& program, const std::vector<std::string>& args) const {
        return tooltest::runProgram(program, args, "geheim\n", dir.path().string());
    }
    void SetUp() override {
        fixture::Fields book;
        book.Titel = "Ein Buch";
        book.Name = "Autor";
        catalogue("k.lit", {.passwort = tooltest::scrambled("geheim")}, {book});
    }
};

TEST_F(Companion, IsFoundInLibexecWhateverNameTheToolHas) {
    install(QUILLORA_TOOL_QT, "usr/libexec/quillora/quillora-tool-qt");
    const std::string tool = install(QUILLORA_TOOL, "usr/bin/quillora-tool");
    fs::create_symlink(tool, dir.path() / "qt");

    const tooltest::Run out =
        run(dir.file("qt"), {"export", "--password-stdin", "--output", "k.ods", "k.lit"});
    ASSERT_EQ(out.exit, 0) << out.err;
    EXPECT_EQ(out.err, "");
    EXPECT_EQ(read("k.ods").substr(0, 2), "PK");
    // The password is still on standard input for the companion.
    const tooltest::Run in =
        run(dir.file("qt"), {"import", "--password-stdin", "k.ods", "neu.lit"});
    ASSERT_EQ(in.exit, 0) << in.err;
    EXPECT_EQ(in.out, "1 Datensatz nach neu.lit geschrieben.\n");
}

TEST_F(Companion, MissingIsToldAndOnlyTheSpreadsheetsNeedIt) {
    const std::string tool = install(QUILLORA_TOOL, "bin/quillora-tool");
    const std::string bin = dir.file("bin");
    const tooltest::Run sheet =
        run(tool, {"export", "--password-stdin", "--output", "k.xlsx", "k.lit"});
    EXPECT_EQ(sheet.exit, 2);
    EXPECT_EQ(sheet.out, "");
    EXPECT_EQ(sheet.err,
              "quillora-tool: Tabellen (.ods, .xlsx) liest und schreibt nur "
              "quillora-tool-qt. Es fehlt (gesucht: " +
                  bin + "/quillora-tool-qt, " + bin + "/../libexec/quillora/quillora-tool-qt).\n");
    EXPECT_FALSE(exists("k.xlsx"));
    const tooltest::Run csv =
        run(tool, {"export", "--password-stdin", "--output", "k.csv", "k.lit"});
    EXPECT_EQ(csv.exit, 0) << csv.err;
    EXPECT_TRUE(exists("k.csv"));
}

}  // namespace
