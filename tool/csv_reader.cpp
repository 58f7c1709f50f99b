// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/csv_reader.h"

namespace tool {

CsvReader::CsvReader(std::string_view data, char separator) : data_(data), separator_(separator) {}

std::string_view withoutBom(std::string_view data) {
    if (data.starts_with("\xEF\xBB\xBF")) data.remove_prefix(3);
    return data;
}

bool CsvReader::next(CsvRow& row) {
    // Lines with nothing on them.
    for (;;) {
        if (data_.substr(pos_).starts_with("\r\n")) {
            pos_ += 2;
        } else if (data_.substr(pos_).starts_with("\n")) {
            pos_ += 1;
        } else {
            break;
        }
        ++line_;
    }
    if (pos_ >= data_.size()) return false;

    row.line = line_;
    row.fields.assign(1, std::string());
    row.error.clear();
    row.errorField = 0;
    auto fail = [&](std::string message) {
        if (row.error.empty()) {
            row.error = std::move(message);
            row.errorField = row.fields.size() - 1;
        }
    };

    bool atFieldStart = true;
    bool quoted = false;      // inside quotes
    bool afterQuote = false;  // the field's closing quote has been read
    while (pos_ < data_.size()) {
        const char c = data_[pos_];
        if (quoted) {
            ++pos_;
            if (c == '"') {
                if (pos_ < data_.size() && data_[pos_] == '"') {
                    row.fields.back() += '"';
                    ++pos_;
                } else {
                    quoted = false;
                    afterQuote = true;
                }
            } else {
                if (c == '\n') ++line_;
                row.fields.back() += c;
            }
            continue;
        }
        if (c == '\n' || (c == '\r' && data_.substr(pos_).starts_with("\r\n"))) {
            pos_ += c == '\n' ? 1 : 2;
            ++line_;
            return true;
        }
        ++pos_;
        if (c == separator_) {
            row.fields.emplace_back();
            atFieldStart = true;
            afterQuote = false;
            continue;
        }
        if (c == '"' && atFieldStart) {
            quoted = true;
            atFieldStart = false;
            continue;
        }
        if (afterQuote) fail("Nach dem schließenden Anführungszeichen folgt weiterer Text.");
        // A quote inside a field that does not begin with one is taken as it stands.
        row.fields.back() += c;
        atFieldStart = false;
    }
    if (quoted) fail("Das Anführungszeichen wird bis zum Ende der Datei nicht geschlossen.");
    return true;
}

}  // namespace tool
