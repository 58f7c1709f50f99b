#pragma once
// The open catalogue as text: CSV for export, and the summary of info. Both are
// UTF-8, decoded from the Windows-1252 bytes of the records.

#include <string>
#include <string_view>

namespace tool {

// One CSV field, quoted when it holds a comma, a quote, CR or LF (quotes doubled).
std::string csvField(std::string_view utf8);
// The header line and one line per record of the list in list order; every line
// ends with LF.
std::string csvExport();
// Record count, memo counter, sort key and direction, and memo directory.
std::string infoText();

}  // namespace tool
