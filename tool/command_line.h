// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of quillora-tool read without Qt, word for word as it was read
// with QCommandLineParser in its long-option mode: "-name" and "--name" are the same
// option, a value follows as "--name=value" or as the next argument, "--" ends the
// options, options may come after the files, and the parser's own errors keep their
// English wording, so that scripts written against the tool see what they always saw.

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tool {

// The text of a command-line argument (UTF-8): valid UTF-8 as it is, each byte that
// is no part of a valid sequence as U+FFFD, and a byte order mark at the start
// dropped, as Qt decoded the arguments.
std::string argumentText(std::string_view raw);

struct CommandLineOption {
    std::string_view name;
    bool takesValue = false;
};

// One word of the command line, or the value of an option: its text, and its bytes
// as given, for a file name that is not valid UTF-8.
struct Argument {
    std::string text;
    std::string raw;
};

struct ParsedCommandLine {
    bool ok = true;
    // The last fault of an option known by name ("Missing value after '--output'.").
    std::string errorText;
    std::vector<std::string> unknownOptions;  // in the order given
    std::vector<std::string> optionNames;     // the known ones found, as given, repeats included
    std::vector<Argument> positional;
    std::map<std::string, std::vector<Argument>, std::less<>> values;

    bool isSet(std::string_view name) const;
    // The last value given to the option; nullptr when it has none.
    const Argument* value(std::string_view name) const;
};

// Reads argv[1] to argv[argc - 1] against the options known by name.
ParsedCommandLine parseCommandLine(int argc, const char* const* argv,
                                   std::span<const CommandLineOption> options);

}  // namespace tool
