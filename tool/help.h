// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The --help texts of quillora-tool, in German like the rest of it.

namespace tool {

// The overview: every command, the common options and every exit status.
extern const char generalHelp[];
// The text of each command with all its options and exit statuses.
extern const char exportHelp[];
extern const char infoHelp[];
extern const char importHelp[];
extern const char overdueHelp[];
extern const char salvageHelp[];

}  // namespace tool
