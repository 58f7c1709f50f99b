// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every command of quillora-tool shares: the parsed command line, the exit
// statuses, how messages go out, and the commands themselves. commands.cpp keeps the
// table that names each command with its options, its help and its runner.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "memo/memofile.h"
#include "model/catalogue.h"
#include "tool/csv_format.h"
#include "tool/import.h"
#include "tool/sheet_kind.h"
#include "tool/table_export.h"

namespace cli {

enum Exit { success = 0, usage = 1, fileError = 2, wrongPassword = 3, badRows = 4 };

// What only the Qt-linked companion quillora-tool-qt can do: spreadsheets, written for
// export and overdue --output NAME.ods, read for import. quillora-tool itself, which
// starts without Qt, has none and hands every call that needs them to the companion.
struct Sheets {
    storage::Code (*write)(const std::string& path, tool::SheetKind kind, bool withMemos,
                           const tool::EachRecord& each, const tool::MemoOf& memo);
    // Any table, a spreadsheet or CSV.
    std::optional<tool::ImportPlan> (*plan)(const std::string& path, tool::ImportOptions options,
                                            std::string& failure);
};

// Why a process without Qt cannot do a call with a spreadsheet (German).
extern const char noSheets[];

// The whole of quillora-tool on its command line; sheets is nullptr in the process
// that has none.
int toolMain(int argc, char** argv, const Sheets* sheets);

// One command's call, as the table and the command line made it.
struct Args {
    std::string command;
    // The status a wrong call of this command ends with.
    int usageStatus = usage;
    std::vector<std::string> files;  // as given, byte for byte: what messages name
    // The same made absolute: what is opened, so that a bare name is the file in
    // the current folder and never one found along $PATH.
    std::vector<std::string> paths;
    // The options given, by name without the dashes; a switch has an empty value,
    // a file name its bytes as given.
    std::map<std::string, std::string, std::less<>> options;

    // The spreadsheets, when this process has them.
    const Sheets* sheets = nullptr;

    bool isSet(std::string_view option) const { return options.contains(option); }
    std::optional<std::string> value(std::string_view option) const {
        const auto it = options.find(option);
        if (it == options.end()) return std::nullopt;
        return it->second;
    }
};

// Prints the message on standard error and gives status back.
int fail(int status, const std::string& message);
// "Warnung: " and the message on standard error.
void warn(const std::string& message);
// A wrong call: the message, and where the help of the command is.
int usageError(const Args& a, const std::string& message);

std::string utf8(std::string_view cp1252);
template <std::size_t N>
std::string utf8(const std::array<char, N>& field) {
    return utf8(model::text(field));
}

// The catalogue a command works on, with its memo files; each command has its own.
struct Workspace {
    model::Catalogue catalogue;
    memo::MemoFiles memos{catalogue};
};

// Opens the catalogue files[0] into w as the program opens it, but for reading only: the
// password record, the password (from standard input with --password-stdin,
// otherwise asked on the terminal), the records. 0 or the status to end with; the
// message, naming the file, is out already.
int openCatalogue(const Args& a, Workspace& w);
// The same without the records, for a command that reads them through once
// (storage::openRecords): the password record, the password and the settings.
int unlockCatalogue(const Args& a, Workspace& w);
// The message for the catalogue file (as given) that could not be opened, or whose
// records (with records) could not all be read; fileError.
int openFailed(const std::string& file, storage::Code code, bool records = false);

// The password of a new catalogue, scrambled into buffer: once from standard input
// with --password-stdin, otherwise twice on the terminal. 0 or the status to end
// with (the message is out) when there is none that can be used.
int newPassword(const Args& a, model::Titelarray& buffer);

// A wrong call when --output names the catalogue files[0] itself, its backup or its
// lock file, under whatever name: the output would replace it.
int refuseOutputOverCatalogue(const Args& a);

// The name made absolute, as it is opened.
std::string absolute(const std::string& name);

// The CSV format that --separator, --bom, --crlf, --quote-all and --with-memos ask
// for; nothing (after a message) when they ask for something that is none.
std::optional<tool::CsvFormat> csvFormat(const Args& a, int& status);

// The memo of a record (among memos) as one text, its lines joined by LF (UTF-8); empty, with a
// warning naming the entry and ending in without, when its memo file cannot be read.
std::string memoText(memo::MemoFiles& memos, const model::tlitrec& r, const char* without);

using tool::EachRecord;
// The header and a line for each record, to standard output or whole to --output;
// the memos from memos. When each could not read every record of the catalogue, its
// message is openFailed's.
int writeCsv(const Args& a, memo::MemoFiles& memos, const tool::CsvFormat& format,
             const EachRecord& each);

int runExport(const Args& a);
int runInfo(const Args& a);
int runImport(const Args& a);
int runOverdue(const Args& a);
int runSalvage(const Args& a);

}  // namespace cli
