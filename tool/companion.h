// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// quillora-tool starts without Qt, which keeps a short call short; a call with a
// spreadsheet is done by its companion quillora-tool-qt, which links Qt and QuaZip.
// The companion lies beside the tool in the build folder and in
// ../libexec/quillora/ below the tool's folder where the package installs it; it is
// looked for there only, never along $PATH.

#include <string>
#include <vector>

namespace cli {

// The name of the companion's file.
inline constexpr char companionName[] = "quillora-tool-qt";

// Where the companion is looked for, in this order, for the tool at self.
std::vector<std::string> companionPlaces(const std::string& self);

// Runs the companion in place of this process, with the same arguments. Returns only
// when there is none to run, after the message, with the status to end with.
int runCompanion(char** argv);

}  // namespace cli
