// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/csv_format.h"

#include "model/cp1252.h"

namespace tool {

std::array<std::string_view, 12> fieldTexts(const model::tlitrec& r) {
    using model::text;
    return {text(r.Titel),         text(r.Name),          text(r.Vorname),
            text(r.Verlag),        text(r.diskriptor[1]), text(r.diskriptor[2]),
            text(r.diskriptor[3]), text(r.diskriptor[4]), text(r.diskriptor[5]),
            text(r.ISBN),          text(r.Abgdatum),      text(r.signatur)};
}

namespace {

// The UTF-8 of every Windows-1252 byte, taken once from the model's conversion, so
// that a row is built without a string per field.
const std::array<std::string, 256>& utf8OfByte() {
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> t;
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            t[static_cast<std::size_t>(b)] = model::cp1252ToUtf8(std::string_view(&c, 1));
        }
        return t;
    }();
    return table;
}

bool needsQuotes(std::string_view text, char separator) {
    for (char c : text)
        if (c == separator || c == '"' || c == '\r' || c == '\n') return true;
    return false;
}

// appendField for a field of Windows-1252 bytes.
void appendCp1252Field(std::string& out, std::string_view bytes, const CsvFormat& f) {
    const bool quoted = f.quoteAll || needsQuotes(bytes, f.separator);
    if (quoted) out += '"';
    if (needsGuard(bytes)) out += '\'';
    const auto& utf8 = utf8OfByte();
    std::size_t run = 0;  // start of the bytes that go out as they are
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80 && b != '"') continue;
        out.append(bytes.data() + run, i - run);
        if (b == '"')
            out += "\"\"";
        else
            out += utf8[b];
        run = i + 1;
    }
    out.append(bytes.data() + run, bytes.size() - run);
    if (quoted) out += '"';
}

}  // namespace

bool needsGuard(std::string_view text) {
    return !text.empty() &&
           std::string_view("=+-@\t\r'").find(text.front()) != std::string_view::npos;
}

std::string_view unguarded(std::string_view field) {
    if (field.starts_with('\'')) field.remove_prefix(1);
    return field;
}

void appendField(std::string& out, std::string_view utf8, const CsvFormat& f) {
    const char special[] = {f.separator, '"', '\r', '\n', '\0'};
    const char* guard = needsGuard(utf8) ? "'" : "";
    if (!f.quoteAll && utf8.find_first_of(special) == std::string_view::npos) {
        out.append(guard).append(utf8);
        return;
    }
    out.append("\"").append(guard);
    for (char c : utf8) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void appendHeader(std::string& out, const CsvFormat& f) {
    if (f.bom) out += "\xEF\xBB\xBF";
    for (std::string_view c : fieldColumns) {
        appendField(out, c, f);
        out += f.separator;
    }
    appendField(out, memoNrColumn, f);
    if (f.withMemos) {
        out += f.separator;
        appendField(out, memoColumn, f);
    }
    out += f.crlf ? "\r\n" : "\n";
}

void appendRow(std::string& out, const model::tlitrec& r, const CsvFormat& f,
               std::string_view memo) {
    for (std::string_view t : fieldTexts(r)) {
        appendCp1252Field(out, t, f);
        out += f.separator;
    }
    if (f.quoteAll) out += '"';
    out += std::to_string(r.nummer);
    if (f.quoteAll) out += '"';
    if (f.withMemos) {
        out += f.separator;
        appendField(out, memo, f);
    }
    out += f.crlf ? "\r\n" : "\n";
}

}  // namespace tool
