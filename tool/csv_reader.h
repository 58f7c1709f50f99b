// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading CSV as export writes it and as spreadsheet programs save it: fields
// separated by ',' or ';', quoted with '"' where they hold the separator, a quote or
// a line break, lines ending with LF or CR LF. Bytes inside quotes are kept exactly,
// line breaks and all.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tool {

struct CsvRow {
    std::size_t line = 0;  // the line the row starts on, counted from 1
    std::vector<std::string> fields;
    // Set when the row is not well formed; then fields are what was read of it, and
    // errorField the index of the field at fault.
    std::string error;
    std::size_t errorField = 0;
};

class CsvReader {
  public:
    // data without a byte order mark.
    CsvReader(std::string_view data, char separator);
    // The next row; false at the end. Lines with nothing on them are skipped.
    bool next(CsvRow& row);

  private:
    std::string_view data_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
    char separator_;
};

// Drops a UTF-8 byte order mark at the start.
std::string_view withoutBom(std::string_view data);

}  // namespace tool
