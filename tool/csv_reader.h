// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading CSV as export writes it and as spreadsheet programs save it: fields
// separated by ',', ';' or TAB, quoted with '"' where they hold the separator, a
// quote or a line break, lines ending with LF or CR LF. Bytes inside quotes are kept
// exactly, line breaks and all.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tool {

struct CsvRow {
    std::size_t line = 0;  // the line the row starts on, counted from 1
    // The fields, valid until the next row is read: most of them point into the data,
    // those with doubled quotes into the reader's own buffer.
    std::vector<std::string_view> fields;
    // Set when the row is not well formed; then fields are what was read of it, and
    // errorField the index of the field at fault.
    std::string error;
    std::size_t errorField = 0;
};

class CsvReader {
  public:
    // data without a byte order mark.
    CsvReader(std::string_view data, char separator);
    // The rows of data that start at from or later and before until; from must be
    // where a row starts (or empty lines before one), on the given line.
    CsvReader(std::string_view data, char separator, std::size_t from, std::size_t line,
              std::size_t until);
    // The next row; false at the end. Lines with nothing on them are skipped.
    bool next(CsvRow& row);
    // How far the data has been read: once next gave false, where the next row starts.
    std::size_t position() const { return pos_; }
    // The line of position(): one more than the line feeds before it.
    std::size_t line() const { return line_; }

  private:
    struct Piece {
        std::size_t start, size;
        bool own;  // in buffer_ rather than in the data
    };
    void skipEmptyLines();
    // Where the field that goes on at p ends: at the separator, the line's end or the end.
    std::size_t fieldEnd(std::size_t p) const;
    // One field from pos_ on, up to its separator or line end; the message of a fault.
    Piece quotedField(const char*& fault);
    Piece plainField();

    std::string_view data_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
    std::size_t until_ = std::string_view::npos;
    char separator_;
    std::string buffer_;
    std::vector<Piece> pieces_;
};

// Drops a UTF-8 byte order mark at the start.
std::string_view withoutBom(std::string_view data);

// The separator of a file: of ',', ';' and TAB the one that splits its first line
// (outside quotes) into the most fields; ',' when none does.
char separatorOf(std::string_view data);

}  // namespace tool
