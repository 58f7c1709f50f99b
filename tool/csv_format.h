// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The catalogue as CSV, the way export writes it and import reads it: UTF-8, one
// header line, then one line per record, fields quoted as RFC 4180 says.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/litrec.h"

namespace tool {

struct CsvFormat {
    char separator = ',';    // ',' or ';' (for spreadsheets set to German)
    bool bom = false;        // a UTF-8 byte order mark first
    bool crlf = false;       // lines end with CR LF instead of LF
    bool withMemos = false;  // a last column Memo with each entry's memo text
    bool quoteAll = false;   // every field in quotes, not only those that need them
};

// A spreadsheet takes a field that begins with '=', '+', '-' or '@' for a formula
// (and one that begins with a tab or CR for one after it trims the field), and would
// compute it, a link that sends the sheet away included. Such a field is written
// with an apostrophe before it, which spreadsheets keep as text; so is a field that
// begins with an apostrophe itself, so that reading takes exactly one apostrophe
// away again and the text comes back byte for byte.
bool needsGuard(std::string_view text);
// Reading: the field as it was before the guard.
std::string_view unguarded(std::string_view field);

// The column names, in their order; Memo-Nr and Memo follow the twelve fields.
constexpr std::array<std::string_view, 12> fieldColumns = {
    "Titel",        "Name",         "Vorname",      "Verlag", "Diskriptor 1", "Diskriptor 2",
    "Diskriptor 3", "Diskriptor 4", "Diskriptor 5", "ISBN",   "Abgabedatum",  "Signatur"};
constexpr std::string_view memoNrColumn = "Memo-Nr";
constexpr std::string_view memoColumn = "Memo";

// The texts of a record's twelve fields in column order (Windows-1252 bytes).
std::array<std::string_view, 12> fieldTexts(const model::tlitrec& r);

// Appends the byte order mark (when asked for) and the header line.
void appendHeader(std::string& out, const CsvFormat& f);
// Appends one record's line; memo is its memo text (UTF-8), used with withMemos.
void appendRow(std::string& out, const model::tlitrec& r, const CsvFormat& f,
               std::string_view memo = {});
// Appends one field (UTF-8), guarded, quoted when it holds the separator, a quote,
// CR or LF (or always, with quoteAll), with its quotes doubled.
void appendField(std::string& out, std::string_view utf8, const CsvFormat& f);

}  // namespace tool
