// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A new catalogue from a table of books: this program's own CSV or what another
// program exported (importer.h). The import goes in three steps: read (the file's
// encoding, separator, header and format), check (every value of every row made to
// fit its field, or named as a fault by its line and column) and build (the records
// and memos, made only while no row is at fault). Nothing here writes a file.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/litrec.h"
#include "tool/csv_reader.h"
#include "tool/importer.h"
#include "tool/mapped_input.h"

namespace tool {

enum class Encoding { utf8, utf16le, utf16be, windows1252 };
// The encoding of an --encoding name (UTF-8, UTF-16LE, UTF-16BE, Windows-1252, and
// the usual spellings of them), or nothing.
std::optional<Encoding> encodingNamed(std::string_view name);
std::string_view encodingName(Encoding e);

// Where the records go as they are made, instead of the plan's list: for a caller
// that writes them out at once rather than holding them all.
class RecordSink {
  public:
    virtual ~RecordSink() = default;
    virtual void take(const model::tlitrec& r) = 0;
};

struct ImportOptions {
    bool numberMemos = false;             // memos get new numbers and are written (--memo-dir)
    bool truncate = false;                // a field too long for its room is cut at a word
    std::string_view format;              // --format NAME; empty: recognised by the header
    const MappedImporter* map = nullptr;  // --map
    std::optional<Encoding> encoding;     // --encoding; otherwise found out
    int currentYear = 2000;               // for the century of two-digit years
    std::size_t sampleRows = 0;           // rows kept as they would be stored (dry run)
    // The data is this file's: what has been read of it is given back as the reading
    // goes on.
    MappedInput* input = nullptr;
    // The records go here as they are made, while no row is at fault; the plan's
    // list stays empty. They are to be used only when the plan has no errors.
    RecordSink* sink = nullptr;
};

// The rows of a table, one after the other: CSV read from text, or a sheet.
class RowSource {
  public:
    virtual ~RowSource() = default;
    virtual bool next(CsvRow& row) = 0;
};

struct ImportPlan {
    std::vector<std::string> errors;    // "Zeile 3, Spalte Titel: ..." (UTF-8)
    std::vector<std::string> warnings;  // the same, for what is taken all the same
    std::vector<std::string> notes;     // about the file as a whole

    // What was read.
    const Importer* format = nullptr;
    bool formatChosen = false;  // by --format or --map rather than recognised
    Encoding encoding = Encoding::utf8;
    char separator = ',';
    std::vector<std::string> header;  // UTF-8
    std::vector<ColumnUse> uses;
    std::size_t emptyRows = 0, emptyColumns = 0;

    // What was made, while no row is at fault: the records in the order of the rows
    // (given to the sink instead, when there is one), and how many.
    std::vector<std::unique_ptr<model::tlitrec>> records;
    std::size_t made = 0;
    bool hasMemoColumn = false;
    // The memo counter: the largest Memo-Nr, or with numberMemos the last new number.
    std::uint16_t maxMemoZahl = 0;
    // With numberMemos: the memo texts (Windows-1252) by their new numbers 1, 2, ...
    std::vector<std::pair<std::uint16_t, std::string>> memos;
    // The first rows as they would be stored: their line and record.
    std::vector<std::pair<std::size_t, model::tlitrec>> samples;
};

// Reads, checks and builds the whole file. Without numberMemos each record keeps the
// Memo-Nr of its row (0 when there is none); with it, the rows with memo text get the
// numbers 1, 2, ... in order and the others 0. When errors is not empty, records is
// empty and made 0.
ImportPlan planImport(std::string_view data, const ImportOptions& options);
// The same for rows that come from a sheet (text in UTF-8).
ImportPlan planImport(RowSource& rows, const ImportOptions& options);

// The CSV or TSV table in the file at path, planned as planImport plans it; nothing
// when the file cannot be read, with the reason (German, UTF-8) in failure. A
// spreadsheet is planned by planTable (table_import.h).
std::optional<ImportPlan> planCsvFile(const std::string& path, ImportOptions options,
                                      std::string& failure);

// What the dry run shows (UTF-8): the format, the encoding and separator, what each
// column becomes, every note, warning and error, and the first rows as they would be
// stored. Of the notes, the warnings and the errors each, the first listed are shown,
// and how many more there are.
std::string dryRunReport(const ImportPlan& plan, std::size_t listed = SIZE_MAX);

}  // namespace tool
