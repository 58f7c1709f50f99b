// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/memo_folder.h"

#include <dirent.h>
#include <unistd.h>

#include <string_view>

#include "memo/memofile.h"

namespace tool {

namespace {

bool isMemoFileName(std::string_view n) {
    // The shortest name is one digit and the four characters of the extension: "7.LIT" passes,
    // ".lit" alone does not.
    if (n.size() < 5) return false;
    std::string_view stem = n.substr(0, n.size() - 4), ext = n.substr(n.size() - 4);
    if (stem.find_first_not_of("0123456789") != std::string_view::npos) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        const char c =
            ext[i] >= 'A' && ext[i] <= 'Z' ? static_cast<char>(ext[i] - 'A' + 'a') : ext[i];
        if (c != memo::lit[i]) return false;
    }
    return true;
}

}  // namespace

// First means first in the order readdir gives, not the lowest number. A folder that cannot be
// opened also yields an empty name.
std::string firstMemoFile(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return {};
    std::string found;
    while (const dirent* e = ::readdir(d))
        if (isMemoFileName(e->d_name)) {
            // Copied now, because the entry belongs to d and is gone after closedir.
            found = e->d_name;
            break;
        }
    ::closedir(d);
    return found;
}

MadeFiles::~MadeFiles() {
    if (kept_) return;
    for (const std::string& m : memos_) ::unlink(m.c_str());
    // rmdir removes only an empty folder, so the memo files must go first.
    if (madeFolder_ && folder_) ::rmdir(folder_->c_str());
}

}  // namespace tool
