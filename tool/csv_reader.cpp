// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/csv_reader.h"

#include <array>

namespace tool {

CsvReader::CsvReader(std::string_view data, char separator) : data_(data), separator_(separator) {}

std::string_view withoutBom(std::string_view data) {
    if (data.starts_with("\xEF\xBB\xBF")) data.remove_prefix(3);
    return data;
}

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
    for (std::size_t i = 1; i < candidates.size(); ++i)
        if (count[i] > count[best]) best = i;
    return candidates[best];
}

bool CsvReader::next(CsvRow& row) {
    const std::size_t size = data_.size();
    const char* d = data_.data();
    // Lines with nothing on them.
    for (;;) {
        if (pos_ + 1 < size && d[pos_] == '\r' && d[pos_ + 1] == '\n') {
            pos_ += 2;
        } else if (pos_ < size && d[pos_] == '\n') {
            pos_ += 1;
        } else {
            break;
        }
        ++line_;
    }
    if (pos_ >= size) return false;

    row.line = line_;
    row.error.clear();
    row.errorField = 0;
    buffer_.clear();
    pieces_.clear();
    auto fail = [&](const char* message) {
        if (row.error.empty()) {
            row.error = message;
            row.errorField = pieces_.size();
        }
    };

    // One field per turn; the loop ends at the end of the line or of the data.
    bool lineEnded = false;
    while (!lineEnded) {
        Piece piece{pos_, 0, false};
        if (pos_ < size && d[pos_] == '"') {
            // Quoted: up to the closing quote; a doubled quote is one quote.
            std::size_t p = ++pos_;
            piece.start = p;
            for (;;) {
                while (p < size && d[p] != '"') {
                    if (d[p] == '\n') ++line_;
                    ++p;
                }
                if (p >= size) {
                    // Never closed: the rest of the data is the field.
                    if (piece.own) buffer_.append(d + pos_, p - pos_);
                    pos_ = p;
                    fail("Das Anführungszeichen wird bis zum Ende der Datei nicht geschlossen.");
                    break;
                }
                if (p + 1 < size && d[p + 1] == '"') {
                    // A doubled quote: the field goes on in the buffer.
                    if (!piece.own) {
                        piece.own = true;
                        piece.start = buffer_.size();
                    }
                    buffer_.append(d + pos_, p + 1 - pos_);
                    p += 2;
                    pos_ = p;
                    continue;
                }
                if (piece.own)
                    buffer_.append(d + pos_, p - pos_);
                else
                    piece.size = p - piece.start;
                pos_ = p + 1;
                break;
            }
            if (piece.own) piece.size = buffer_.size() - piece.start;
            // After the closing quote only the separator or the line's end may follow.
            std::size_t after = pos_;
            while (after < size && d[after] != separator_ && d[after] != '\n' &&
                   !(d[after] == '\r' && after + 1 < size && d[after + 1] == '\n'))
                ++after;
            if (after != pos_) fail("Nach dem schließenden Anführungszeichen folgt weiterer Text.");
            pos_ = after;
        } else {
            // Unquoted: a quote inside it is taken as it stands.
            std::size_t p = pos_;
            while (p < size && d[p] != separator_ && d[p] != '\n' &&
                   !(d[p] == '\r' && p + 1 < size && d[p + 1] == '\n'))
                ++p;
            piece.size = p - pos_;
            pos_ = p;
        }
        pieces_.push_back(piece);
        if (pos_ >= size) {
            lineEnded = true;
        } else if (d[pos_] == separator_) {
            ++pos_;
        } else {
            pos_ += d[pos_] == '\n' ? 1 : 2;
            ++line_;
            lineEnded = true;
        }
    }

    row.fields.resize(pieces_.size());
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const Piece& p = pieces_[i];
        row.fields[i] = p.own ? std::string_view(buffer_).substr(p.start, p.size)
                              : std::string_view(d + p.start, p.size);
    }
    return true;
}

}  // namespace tool
