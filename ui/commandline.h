// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's command line: a catalogue to open at start, --help and --version.

#include <string>

namespace ui {

struct CommandLine {
    enum Action { Run, Help, Version, Error } action = Run;
    std::string file;   // the catalogue to open at start (absolute path), empty for none
    std::string error;  // what was wrong, for Error
};

// argv as the program got it; file names keep their bytes, also when they are not UTF-8.
CommandLine parseCommandLine(int argc, char** argv);

extern const char helpText[];
extern const char versionText[];

}  // namespace ui
