// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/csv_reader.h"

#include <array>

namespace tool {

CsvReader::CsvReader(std::string_view data, char separator) : data_(data), separator_(separator) {}

// Reads a part of data, which is still the whole text: from has to be the start of a row and line
// its number. A row that begins before until is read to its end, even beyond until, so the next
// part must begin after it.
CsvReader::CsvReader(std::string_view data, char separator, std::size_t from, std::size_t line,
                     std::size_t until)
    : data_(data), pos_(from), line_(line), until_(until), separator_(separator) {}

std::string_view withoutBom(std::string_view data) {
    if (data.starts_with("\xEF\xBB\xBF")) data.remove_prefix(3);
    return data;
}

// Counts only in the first line and outside quotes: "a;b",c,d has two commas and no semicolon that
// counts, so ',' wins. A doubled quote flips quoted twice and changes nothing, and a line break
// inside quotes does not end the line.
char separatorOf(std::string_view data) {
    std::array<std::size_t, 3> count{};
    constexpr std::array<char, 3> candidates = {',', ';', '\t'};
    bool quoted = false;
    for (char c : data) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\n') break;
        for (std::size_t i = 0; i < candidates.size(); ++i)
            if (c == candidates[i]) ++count[i];
    }
    std::size_t best = 0;
    // Only a higher count replaces the best, so a tie goes to the earlier candidate, and a line
    // without any of them gives ','.
    for (std::size_t i = 1; i < candidates.size(); ++i)
        if (count[i] > count[best]) best = i;
    return candidates[best];
}

// Keeps line_ in step with the lines it skips. A line holding so much as a space is not empty and
// becomes a row.
void CsvReader::skipEmptyLines() {
    for (;;) {
        if (pos_ + 1 < data_.size() && data_[pos_] == '\r' && data_[pos_ + 1] == '\n')
            pos_ += 2;
        else if (pos_ < data_.size() && data_[pos_] == '\n')
            pos_ += 1;
        else
            return;
        ++line_;
    }
}

std::size_t CsvReader::fieldEnd(std::size_t p) const {
    // One test per byte for the common case: a CR ends the field only before an LF.
    const char* d = data_.data();
    const std::size_t size = data_.size();
    const char separator = separator_;
    for (; p < size; ++p) {
        const char c = d[p];
        if (c == separator || c == '\n') break;
        if (c == '\r' && p + 1 < size && d[p + 1] == '\n') break;
    }
    // The result is the place of a separator, an LF or a CR before an LF, or the size of the data;
    // next relies on there being no other case.
    return p;
}

CsvReader::Piece CsvReader::plainField() {
    // A quote inside a field that does not begin with one is taken as it stands.
    const std::size_t p = fieldEnd(pos_);
    const Piece piece{pos_, p - pos_, false};
    pos_ = p;
    return piece;
}

CsvReader::Piece CsvReader::quotedField(const char*& fault) {
    // Up to the closing quote; a doubled quote is one quote, and from the first of
    // them on the field goes on in the buffer.
    const char* d = data_.data();
    const std::size_t size = data_.size();
    // pos_ stands on the opening quote and is moved past it. Until a doubled quote turns up, the
    // piece is just a range of data_ and nothing is copied.
    Piece piece{++pos_, 0, false};
    std::size_t p = pos_;
    for (;;) {
        while (p < size && d[p] != '"') {
            // Line breaks inside the quotes count too, so that later rows report their true line.
            if (d[p] == '\n') ++line_;
            ++p;
        }
        const bool doubled = p + 1 < size && d[p + 1] == '"';
        // For "a""b" the first round copies a and one quote, the second copies b, which makes a"b
        // with size 3. The buffer is shared by the row's fields, so the piece notes where its own
        // text starts.
        if (piece.own || doubled) {
            if (!piece.own) piece = Piece{buffer_.size(), 0, true};
            buffer_.append(d + pos_, p - pos_ + (doubled ? 1 : 0));
        }
        // An unclosed quote takes in the rest of the data, so no further row follows this one.
        if (p >= size) {
            pos_ = p;
            fault = "Das Anführungszeichen wird bis zum Ende der Datei nicht geschlossen.";
            break;
        }
        if (!doubled) {
            pos_ = p + 1;
            break;
        }
        pos_ = p += 2;
    }
    // p still stands on the closing quote, or at the end of the data, and so marks the end of an
    // uncopied field.
    piece.size = piece.own ? buffer_.size() - piece.start : p - piece.start;
    // After the closing quote only the separator or the line's end may follow.
    const std::size_t after = fieldEnd(pos_);
    if (after != pos_ && fault == nullptr)
        fault = "Nach dem schließenden Anführungszeichen folgt weiterer Text.";
    // Stray text after the closing quote is skipped and does not become part of the field.
    pos_ = after;
    return piece;
}

bool CsvReader::next(CsvRow& row) {
    skipEmptyLines();
    if (pos_ >= data_.size() || pos_ >= until_) return false;
    row.line = line_;
    row.error.clear();
    row.errorField = 0;
    // Fields of the previous row may be views into this buffer, so they hold only until the next
    // call.
    buffer_.clear();
    pieces_.clear();
    // A separator at the very end of the data goes round once more and yields an empty last field:
    // "a," has two fields.
    for (bool lineEnded = false; !lineEnded;) {
        const char* fault = nullptr;
        pieces_.push_back(pos_ < data_.size() && data_[pos_] == '"' ? quotedField(fault)
                                                                    : plainField());
        // Only the first fault of a row is kept, with its field counted from 0. Reading goes on to
        // the row's end, so the next call starts on a new row.
        if (fault != nullptr && row.error.empty()) {
            row.error = fault;
            row.errorField = pieces_.size() - 1;
        }
        if (pos_ >= data_.size()) {
            lineEnded = true;
        } else if (data_[pos_] == separator_) {
            ++pos_;
        } else {
            // What is neither the separator nor an LF here is the CR of a CR LF, two bytes long.
            pos_ += data_[pos_] == '\n' ? 1 : 2;
            ++line_;
            lineEnded = true;
        }
    }
    // The views are made only now, because buffer_ may move while it grows; until then the pieces
    // hold offsets.
    row.fields.resize(pieces_.size());
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const Piece& p = pieces_[i];
        row.fields[i] = p.own ? std::string_view(buffer_).substr(p.start, p.size)
                              : std::string_view(data_.data() + p.start, p.size);
    }
    return true;
}

}  // namespace tool
