// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/csv_format.h"

#include <charconv>
#include <iterator>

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

// What a byte of a field asks for: quotes around the field, or a change on its way out
// (a doubled quote, or the UTF-8 of a byte above ASCII). The separator is the format's
// and is looked for apart.
constexpr unsigned char quote = 1;
constexpr unsigned char change = 2;

constexpr std::array<unsigned char, 256> byteNeeds = [] {
    std::array<unsigned char, 256> t{};
    t['\r'] = t['\n'] = quote;
    t['"'] = quote | change;
    for (int b = 0x80; b < 256; ++b) t[static_cast<std::size_t>(b)] = change;
    return t;
}();

// appendField for a field of Windows-1252 bytes. One pass finds what the field needs;
// most fields are plain ASCII and go out in one append.
void appendCp1252Field(std::string& out, std::string_view bytes, const CsvFormat& f) {
    const char separator = f.separator;
    unsigned needs = 0;
    for (const char c : bytes)
        needs |= byteNeeds[static_cast<unsigned char>(c)] | (c == separator ? quote : 0);
    const bool quoted = f.quoteAll || (needs & quote) != 0;
    if (quoted) out += '"';
    if (needsGuard(bytes)) out += '\'';
    if ((needs & change) == 0) {
        out.append(bytes);
    } else {
        const auto& utf8 = utf8OfByte();
        std::size_t run = 0;  // start of the bytes that go out as they are
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            if ((byteNeeds[b] & change) == 0) continue;
            out.append(bytes.data() + run, i - run);
            if (b == '"')
                out += "\"\"";
            else
                out += utf8[b];
            run = i + 1;
        }
        out.append(bytes.data() + run, bytes.size() - run);
    }
    if (quoted) out += '"';
}

}  // namespace

bool needsGuard(std::string_view text) {
    if (text.empty()) return false;
    switch (text.front()) {
        case '=':
        case '+':
        case '-':
        case '@':
        case '\t':
        case '\r':
        case '\'':
            return true;
        default:
            return false;
    }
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
    char digits[24];
    out.append(digits, std::to_chars(std::begin(digits), std::end(digits), r.nummer).ptr);
    if (f.quoteAll) out += '"';
    if (f.withMemos) {
        out += f.separator;
        appendField(out, memo, f);
    }
    out += f.crlf ? "\r\n" : "\n";
}

}  // namespace tool
