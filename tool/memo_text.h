// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A memo as one text: its lines joined by LF, without a final line break, in
// Windows-1252. Read and written through the memo operations the program uses, so
// that memo files are found, named and laid out exactly as the program has them.

#include <cstdint>
#include <string>
#include <string_view>

#include "memo/memofile.h"

namespace tool {

struct MemoText {
    std::string text;
    memo::Code code = storage::ok;  // why it could not be read; the text is then empty
};

// The memo of a number among the catalogue's memo files; number 0 has none.
MemoText readMemo(memo::MemoFiles& memos, std::uint16_t nummer);

// Writes the memo of a number anew from a text of lines separated by LF (CRs at the
// end of a line belong to the line break). A line longer than a memo record holds goes on
// in the next record, as the memo editor stores it.
memo::Code writeMemo(memo::MemoFiles& memos, std::uint16_t nummer, std::string_view text);

// The text as writeMemo stores it and readMemo gives it back: its lines joined by LF,
// without the CRs at their ends. Empty means there is no memo to write.
std::string storedMemoText(std::string_view text);

// Whether writeMemo would have to break a line of the text.
bool hasLongLine(std::string_view text);

}  // namespace tool
