// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The --help texts of quillora-tool, in German like the rest of it.

#include <string_view>

namespace tool {

// The overview: every command, the common options and every exit status.
const char* generalHelp();
// The text of one command with all its options and exit statuses; nullptr for a
// name that is no command.
const char* commandHelp(std::string_view command);

}  // namespace tool
