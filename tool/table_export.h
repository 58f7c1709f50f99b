// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The catalogue written out as a table, with the export's header and one row per
// record: CSV here, a spreadsheet in sheet_export.h. The command line and the
// program's "Exportieren…" write it the same way.

#include <functional>
#include <string>

#include "storage/messages.h"
#include "tool/csv_format.h"
#include "tool/output.h"

namespace tool {

// Hands each record to row until row answers false: 0, or the code of a read that
// failed before the last record, and then the table is not written.
using EachRecord =
    std::function<storage::Code(const std::function<bool(const model::tlitrec&)>& row)>;
// The records of file (opened with storage::openRecords), read one at a time as they
// are handed on: a table of them holds no more of the catalogue than a block of its file.
EachRecord recordsOf(storage::RecordFile& file);
// The memo of a record as one text (UTF-8), its lines joined by LF; empty when it has
// none or it cannot be read (the caller tells which).
using MemoOf = std::function<std::string(const model::tlitrec&)>;

// The header and a line for each record into out, which is then finished: 0, or the
// code of what failed (a file then keeps its previous content, or stays absent; what
// went to standard output before a failed read stays there).
// memo is asked only with format.withMemos.
storage::Code writeCsv(Output& out, const CsvFormat& format, const EachRecord& each,
                       const MemoOf& memo);

// What of a catalogue's own files a new file at output would replace, under whatever
// name (a hard link, a symbolic link): an export must never take their place.
enum class OwnFile { none, catalogue, backup, lock };
OwnFile ownFileAt(const std::string& output, const std::string& catalogue);

}  // namespace tool
