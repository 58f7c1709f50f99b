// SPDX-License-Identifier: GPL-3.0-or-later
// quillora-tool: the catalogue without a window. It reads and writes catalogue files
// and memo files through the program's own operations, so that what it reads is
// what the program shows and what it writes the program opens.
//
// Each command is one row of a table: its name, how many files it takes, the
// options it accepts, its help and the function that runs it.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "storage/password.h"
#include "tool/cli.h"
#include "tool/command_line.h"
#include "tool/companion.h"
#include "tool/help.h"

namespace {

using namespace cli;

// An option of the command line, with the name of its value when it takes one.
struct Option {
    const char* name;
    const char* valueName = nullptr;
    // The value is a file or folder name: kept as the bytes given, so that a name
    // that is not valid UTF-8 is still opened as given.
    bool path = false;
};

const Option options[] = {
    {"password-stdin"},
    {"separator", "ZEICHEN"},
    {"bom"},
    {"crlf"},
    {"quote-all"},
    {"with-memos"},
    {"csv"},
    {"output", "DATEI", true},
    {"memo-dir", "VERZ", true},
    {"date", "TT.MM.JJJJ"},
    {"sort", "SCHLÜSSEL"},
    {"keep-all"},
    {"format", "NAME"},
    {"map", "ZUORDNUNG"},
    {"encoding", "KODIERUNG"},
    {"truncate"},
    {"dry-run"},
};

struct Command {
    const char* name;
    int files;
    std::vector<std::string_view> options;  // the ones it takes besides --help
    const char* help;
    int (*run)(const Args&);
    int usageStatus = cli::usage;
};

const std::vector<Command> commands = {
    {"export",
     1,
     {"password-stdin", "separator", "bom", "crlf", "quote-all", "with-memos", "output"},
     tool::exportHelp,
     cli::runExport},
    {"info", 1, {"password-stdin"}, tool::infoHelp, cli::runInfo},
    {"import",
     2,
     {"password-stdin", "memo-dir", "format", "map", "encoding", "truncate", "dry-run"},
     tool::importHelp,
     cli::runImport},
    {"overdue",
     1,
     {"password-stdin", "date", "sort", "csv", "separator", "bom", "crlf", "quote-all",
      "with-memos", "output"},
     tool::overdueHelp,
     cli::runOverdue,
     cli::fileError},
    {"salvage", 2, {"password-stdin", "keep-all"}, tool::salvageHelp, cli::runSalvage},
};

// The names the command line knows: the help under both of its names, and every option.
std::vector<tool::CommandLineOption> knownOptions() {
    std::vector<tool::CommandLineOption> known = {{"h"}, {"help"}};
    for (const Option& o : options) known.push_back({o.name, o.valueName != nullptr});
    return known;
}

// The call of a known command, or the status of a wrong one.
int readCall(const tool::ParsedCommandLine& line, const Command& command, Args& a) {
    a.command = command.name;
    a.usageStatus = command.usageStatus;
    for (const std::string& name : line.optionNames) {
        if (std::find(command.options.begin(), command.options.end(), name) ==
            command.options.end())
            return cli::usageError(a,
                                   "Die Option --" + name + " gilt nicht für " + a.command + ".");
        const auto* option = std::find_if(std::begin(options), std::end(options),
                                          [&](const Option& x) { return name == x.name; });
        std::string value;
        if (option->valueName != nullptr) {
            const tool::Argument* given = line.value(name);
            value = option->path ? given->raw : given->text;
        }
        if (option->path && value.empty())
            return cli::usageError(a, "--" + name + " braucht einen Namen.");
        a.options[name] = value;
    }
    const std::vector<tool::Argument>& pos = line.positional;
    // A dry run reads its input and writes nothing, so it needs no second file.
    const bool inputWillDo = a.isSet("dry-run") && pos.size() == 2;
    if (pos.size() != static_cast<std::size_t>(command.files) + 1 && !inputWillDo)
        return cli::usageError(a, command.files == 1
                                      ? "Nach dem Befehl wird genau eine Datei erwartet."
                                      : "Nach dem Befehl werden genau zwei Dateien erwartet.");
    for (std::size_t i = 1; i < pos.size(); ++i) {
        a.files.push_back(pos[i].raw);
        a.paths.push_back(cli::absolute(a.files.back()));
    }
    return cli::success;
}

// Whether the call reads or writes a spreadsheet, told as the command tells it: by
// the ending of the table's name for import, of --output for export and overdue.
bool needsSheets(const Args& a) {
    if (a.command == "import") return tool::sheetKindOf(a.files[0]).has_value();
    const std::optional<std::string> output = a.value("output");
    return output && tool::sheetKindOf(*output);
}

}  // namespace

namespace cli {

int toolMain(int argc, char** argv, const Sheets* sheets) {
    const std::vector<tool::CommandLineOption> known = knownOptions();
    const tool::ParsedCommandLine line = tool::parseCommandLine(argc, argv, known);
    const std::vector<tool::Argument>& pos = line.positional;
    const auto command =
        pos.empty() ? commands.end()
                    : std::find_if(commands.begin(), commands.end(),
                                   [&](const Command& c) { return pos[0].text == c.name; });
    Args a;
    a.sheets = sheets;
    if (command != commands.end()) {
        a.command = command->name;
        a.usageStatus = command->usageStatus;
    }
    if (!line.ok) {
        std::string unknown;
        for (const std::string& name : line.unknownOptions)
            unknown += (unknown.empty() ? "" : ", ") + name;
        return usageError(
            a, line.unknownOptions.empty() ? line.errorText : "Unbekannte Option: " + unknown);
    }
    const bool help = line.isSet("h") || line.isSet("help");
    if (pos.empty()) {
        if (help) {
            std::fputs(tool::generalHelp, stdout);
            return success;
        }
        return usageError(a, "Befehl und Datei fehlen.");
    }
    if (command == commands.end()) return usageError(a, "Unbekannter Befehl: " + pos[0].text);
    if (help) {
        std::fputs(command->help, stdout);
        return success;
    }
    if (const int s = readCall(line, *command, a); s != success) return s;
    // Before anything is read, standard input (the password) included: the companion
    // does the whole call again with the same arguments.
    if (sheets == nullptr && needsSheets(a)) return runCompanion(argv);

    const storage::MaskSetting mask = storage::maskSetting();
    if (!mask.ok()) return fail(a.usageStatus, "quillora-tool: " + mask.fehler);

    return command->run(a);
}

}  // namespace cli
