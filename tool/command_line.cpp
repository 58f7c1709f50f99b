// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/command_line.h"

#include <algorithm>

#include "model/cp1252.h"

namespace tool {

std::string argumentText(std::string_view raw) {
    constexpr std::string_view replacement = "\xEF\xBF\xBD";
    if (raw.starts_with("\xEF\xBB\xBF")) raw.remove_prefix(3);
    std::string text;
    text.reserve(raw.size());
    std::size_t i = 0;
    while (i < raw.size()) {
        const std::size_t start = i;
        // i moves past a valid sequence, which is copied whole. After a bad byte i is set to start
        // + 1, whatever the call did to it, so reading resumes at the very next byte: "a", 0xFF,
        // "b" becomes "a", U+FFFD, "b".
        if (model::nextCodePoint(raw, i)) {
            text.append(raw.substr(start, i - start));
        } else {
            text += replacement;
            i = start + 1;
        }
    }
    return text;
}

bool ParsedCommandLine::isSet(std::string_view name) const {
    return std::find(optionNames.begin(), optionNames.end(), name) != optionNames.end();
}

// A repeated option keeps all its values and the last one counts: --output a --output b gives b.
const Argument* ParsedCommandLine::value(std::string_view name) const {
    const auto it = values.find(name);
    return it == values.end() || it->second.empty() ? nullptr : &it->second.back();
}

ParsedCommandLine parseCommandLine(int argc, const char* const* argv,
                                   std::span<const CommandLineOption> options) {
    ParsedCommandLine p;
    bool onlyFiles = false;  // after "--"
    for (int i = 1; i < argc; ++i) {
        const std::string_view raw = argv[i];
        std::string text = argumentText(raw);
        std::size_t dashes = 0;
        // A lone "-" has no name after the dash and stays a positional word, as does everything
        // after "--".
        if (!onlyFiles && text.starts_with("--"))
            dashes = 2;
        else if (!onlyFiles && text.starts_with('-') && text.size() > 1)
            dashes = 1;
        if (dashes == 0) {
            p.positional.push_back({std::move(text), std::string(raw)});
            continue;
        }
        if (text.size() == 2 && dashes == 2) {
            onlyFiles = true;
            continue;
        }
        // Split at the first '=': in "--separator=;" it stands at 11, so the name is the 9
        // characters from 2 on. Further '=' belong to the value.
        const std::size_t assign = text.find('=');
        const std::string name =
            text.substr(dashes, assign == std::string::npos ? std::string::npos : assign - dashes);
        const auto option =
            std::find_if(options.begin(), options.end(),
                         [&](const CommandLineOption& o) { return o.name == name; });
        if (option == options.end()) {
            // Reading goes on, so that one message can list all unknown options. Whether this one
            // takes a value is not known, so a word after it is read on its own.
            p.unknownOptions.push_back(name);
            p.ok = false;
            continue;
        }
        p.optionNames.push_back(name);
        if (!option->takesValue) {
            if (assign != std::string::npos) {
                p.errorText = "Unexpected value after '" + text.substr(0, assign) + "'.";
                p.ok = false;
            }
            continue;
        }
        if (assign != std::string::npos) {
            // '=' is one byte in the text and in the bytes alike; what precedes it may
            // differ (a byte order mark, a byte that is no UTF-8).
            p.values[name].push_back(
                {text.substr(assign + 1), std::string(raw.substr(raw.find('=') + 1))});
            continue;
        }
        // The next word is the value even if it begins with a dash: "--output --bom" names a file
        // "--bom". The step of i keeps it from being read again.
        if (++i == argc) {
            p.errorText = "Missing value after '" + text + "'.";
            p.ok = false;
            break;
        }
        p.values[name].push_back({argumentText(argv[i]), argv[i]});
    }
    return p;
}

}  // namespace tool
