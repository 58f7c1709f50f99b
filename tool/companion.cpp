// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/companion.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

#include "tool/cli.h"

namespace cli {

// The places in the order they are tried. For /usr/bin/quillora-tool they are /usr/bin itself and
// /usr/bin/../libexec/quillora.
std::vector<std::string> companionPlaces(const std::string& self) {
    const std::filesystem::path folder = std::filesystem::path(self).parent_path();
    return {(folder / companionName).string(),
            (folder / ".." / "libexec" / "quillora" / companionName).string()};
}

int runCompanion(char** argv) {
    // The tool's own file, whatever name or link it was started by.
    char self[PATH_MAX];
    // readlink writes no terminating zero, so one byte is held back for the one set below.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return fail(fileError, std::string("quillora-tool: /proc/self/exe: ") +
                                   std::strerror(errno) + "; " + noSheets);
    self[n] = '\0';
    std::string looked;
    for (const std::string& place : companionPlaces(self)) {
        if (::access(place.c_str(), X_OK) == 0) {
            // The companion sees its own path as argv[0] and the other arguments unchanged. execv
            // returns only when it fails, so the lines after it are the error case, and no further
            // place is tried.
            argv[0] = const_cast<char*>(place.c_str());
            ::execv(place.c_str(), argv);
            return fail(fileError,
                        "quillora-tool: " + place + ": " + std::strerror(errno) + "; " + noSheets);
        }
        looked += (looked.empty() ? "" : ", ") + place;
    }
    return fail(fileError,
                "quillora-tool: " + std::string(noSheets) + " Es fehlt (gesucht: " + looked + ").");
}

}  // namespace cli
