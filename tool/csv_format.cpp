// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/csv_format.h"

#include <algorithm>
#include <charconv>
#include <cstring>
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

// How each Windows-1252 byte of a field goes out: its UTF-8 (taken once from the
// model's conversion), or the doubled quote for '"', in the first three bytes; in the
// last, how many of them count, and whether the field needs quotes for it. The
// separator is the format's and is looked for apart.
constexpr char quoteFlag = 4;
using ByteOut = std::array<char, 4>;

const std::array<ByteOut, 256>& byteOut() {
    static const std::array<ByteOut, 256> table = [] {
        std::array<ByteOut, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            std::string u = c == '"' ? std::string("\"\"") : model::cp1252ToUtf8({&c, 1});
            u.resize(std::min<std::size_t>(u.size(), 3));
            auto& e = t[static_cast<std::size_t>(b)];
            std::copy(u.begin(), u.end(), e.begin());
            e[3] = static_cast<char>(u.size());
            if (c == '"' || c == '\r' || c == '\n') e[3] = static_cast<char>(e[3] | quoteFlag);
        }
        return t;
    }();
    return table;
}

// The first bytes of a field that needs the guard.
constexpr std::array<bool, 256> guarded = [] {
    std::array<bool, 256> t{};
    for (const char c : {'=', '+', '-', '@', '\t', '\r', '\''})
        t[static_cast<unsigned char>(c)] = true;
    return t;
}();

// appendField for a field of Windows-1252 bytes, written at to, which has room for
// three bytes for each of them and four more (the quotes, the guard and one byte the
// last store may spoil); the end of what was written. Every byte goes out through the
// table in one four-byte store, without a branch on what it is: most fields are a
// few bytes long, and a branch per byte or per kind of field cost more than the
// bytes themselves. A field that needs quotes (few do) is moved over for the first.
char* putCp1252Field(char* to, std::string_view bytes, const CsvFormat& f) {
    const auto& table = byteOut();
    const char separator = f.separator;
    char* p = to;
    if (needsGuard(bytes)) *p++ = '\'';
    char flags = 0;
    for (const char c : bytes) {
        const ByteOut& e = table[static_cast<unsigned char>(c)];
        std::memcpy(p, e.data(), e.size());
        p += e[3] & 3;
        flags = static_cast<char>(flags | e[3] | (c == separator ? quoteFlag : 0));
    }
    if (!f.quoteAll && (flags & quoteFlag) == 0) return p;
    std::memmove(to + 1, to, static_cast<std::size_t>(p - to));
    *to = '"';
    p[1] = '"';
    return p + 2;
}

}  // namespace

bool needsGuard(std::string_view text) {
    return !text.empty() && guarded[static_cast<unsigned char>(text.front())];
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
    // The line is made in one piece on the stack and appended at once: a string's
    // append per byte or per field cost more than the conversion itself.
    constexpr std::size_t fieldBytes = sizeof r.Titel + sizeof r.Name + sizeof r.Vorname +
                                       sizeof r.Verlag + sizeof r.diskriptor + sizeof r.ISBN +
                                       sizeof r.Abgdatum + sizeof r.signatur;
    // Every field at its widest, with its quotes, guard and separator, and the number.
    std::array<char, 3 * fieldBytes + 12 * 5 + 16> line;
    char* to = line.data();
    for (std::string_view t : fieldTexts(r)) {
        to = putCp1252Field(to, t, f);
        *to++ = f.separator;
    }
    if (f.quoteAll) *to++ = '"';
    to = std::to_chars(to, to + 8, r.nummer).ptr;
    if (f.quoteAll) *to++ = '"';
    out.append(line.data(), static_cast<std::size_t>(to - line.data()));
    if (f.withMemos) {
        out += f.separator;
        appendField(out, memo, f);
    }
    out += f.crlf ? "\r\n" : "\n";
}

}  // namespace tool
