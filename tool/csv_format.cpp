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

void appendField(std::string& out, std::string_view utf8, char separator) {
    const char special[] = {separator, '"', '\r', '\n', '\0'};
    if (utf8.find_first_of(special) == std::string_view::npos) {
        out += utf8;
        return;
    }
    out += '"';
    for (char c : utf8) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void appendHeader(std::string& out, const CsvFormat& f) {
    if (f.bom) out += "\xEF\xBB\xBF";
    for (std::string_view c : fieldColumns) {
        out += c;
        out += f.separator;
    }
    out += memoNrColumn;
    if (f.withMemos) {
        out += f.separator;
        out += memoColumn;
    }
    out += f.crlf ? "\r\n" : "\n";
}

void appendRow(std::string& out, const model::tlitrec& r, const CsvFormat& f,
               std::string_view memo) {
    for (std::string_view t : fieldTexts(r)) {
        appendField(out, model::cp1252ToUtf8(t), f.separator);
        out += f.separator;
    }
    out += std::to_string(r.nummer);
    if (f.withMemos) {
        out += f.separator;
        appendField(out, memo, f.separator);
    }
    out += f.crlf ? "\r\n" : "\n";
}

}  // namespace tool
