// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The open catalogue as text for a person: the summary of info and the lines of the
// overdue list. UTF-8, decoded from the Windows-1252 bytes of the records.

#include <string>
#include <string_view>

#include "memo/memofile.h"
#include "model/catalogue.h"

namespace tool {

// Record count, memo counter, sort key and direction, and memo directory (with the
// folder where its memos were found, when that is another) of the catalogue whose
// memo files memos are.
std::string infoText(memo::MemoFiles& memos);
// One overdue entry on one line: title, surname, first name, return date, shelf
// mark, separated by " | "; a line break or tab inside a field becomes a blank.
std::string overdueLine(const model::tlitrec& r);
// A text of lines separated by LF, each line indented by four blanks and ended by
// LF; nothing for an empty text.
std::string indented(std::string_view text);

}  // namespace tool
