// SPDX-License-Identifier: GPL-3.0-or-later
// quillora-tool: the catalogue without a window. It reads and writes catalogue files
// and memo files through the program's own operations, so that what it reads is
// what the program shows and what it writes the program opens.
//
// Each command is one row of a table: its name, how many files it takes, the
// options it accepts, its help and the function that runs it.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "storage/password.h"
#include "tool/arguments.h"
#include "tool/cli.h"
#include "tool/help.h"

namespace {

using cli::Args;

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

// The call of a known command, or the status of a wrong one.
int readCall(const QCommandLineParser& parser, const Command& command, int argc, char** argv,
             Args& a) {
    a.command = command.name;
    a.usageStatus = command.usageStatus;
    for (const QString& o : parser.optionNames()) {
        const std::string name = o.toStdString();
        if (std::find(command.options.begin(), command.options.end(), name) ==
            command.options.end())
            return cli::usageError(a,
                                   "Die Option --" + name + " gilt nicht für " + a.command + ".");
        const auto* option = std::find_if(std::begin(options), std::end(options),
                                          [&](const Option& x) { return name == x.name; });
        std::string value;
        if (option->valueName != nullptr)
            value = option->path ? tool::rawArgument(argc, argv, parser.value(o))
                                 : parser.value(o).toStdString();
        if (option->path && value.empty())
            return cli::usageError(a, "--" + name + " braucht einen Namen.");
        a.options[name] = value;
    }
    const QStringList pos = parser.positionalArguments();
    // A dry run reads its input and writes nothing, so it needs no second file.
    const bool inputWillDo = a.isSet("dry-run") && pos.size() == 2;
    if (pos.size() != command.files + 1 && !inputWillDo)
        return cli::usageError(a, command.files == 1
                                      ? "Nach dem Befehl wird genau eine Datei erwartet."
                                      : "Nach dem Befehl werden genau zwei Dateien erwartet.");
    for (qsizetype i = 1; i < pos.size(); ++i) {
        a.files.push_back(tool::rawArgument(argc, argv, pos[i]));
        a.paths.push_back(cli::absolute(a.files.back()));
    }
    return cli::success;
}

}  // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{"h", "help"});
    parser.addOption(help);
    for (const Option& o : options)
        parser.addOption(o.valueName != nullptr ? QCommandLineOption(o.name, {}, o.valueName)
                                                : QCommandLineOption(o.name));
    const bool parsed = parser.parse(args);
    const QStringList pos = parser.positionalArguments();
    const auto known = pos.isEmpty()
                           ? commands.end()
                           : std::find_if(commands.begin(), commands.end(),
                                          [&](const Command& c) { return pos[0] == c.name; });
    Args a;
    if (known != commands.end()) {
        a.command = known->name;
        a.usageStatus = known->usageStatus;
    }
    if (!parsed) {
        const QStringList unknown = parser.unknownOptionNames();
        return cli::usageError(a, unknown.isEmpty()
                                      ? parser.errorText().toStdString()
                                      : "Unbekannte Option: " + unknown.join(", ").toStdString());
    }
    if (pos.isEmpty()) {
        if (parser.isSet(help)) {
            std::fputs(tool::generalHelp, stdout);
            return cli::success;
        }
        return cli::usageError(a, "Befehl und Datei fehlen.");
    }
    if (known == commands.end())
        return cli::usageError(a, "Unbekannter Befehl: " + pos[0].toStdString());
    if (parser.isSet(help)) {
        std::fputs(known->help, stdout);
        return cli::success;
    }
    if (const int s = readCall(parser, *known, argc, argv, a); s != cli::success) return s;

    const storage::MaskSetting mask = storage::maskSetting();
    if (!mask.ok()) return cli::fail(a.usageStatus, "quillora-tool: " + mask.fehler);

    return known->run(a);
}
