// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The memo folder of a catalogue made by an import: it must hold no memo files yet, and
// what the import made in it goes again when a later step fails.

#include <optional>
#include <string>
#include <vector>

namespace tool {

// The name of the first memo file in dir (a number and ".lit" in any letter case), or
// empty.
std::string firstMemoFile(const std::string& dir);

// What an import has made on the disk, taken away again unless it is kept: the memo
// files, then the folder, when it was made.
class MadeFiles {
  public:
    explicit MadeFiles(std::optional<std::string> folder) : folder_(std::move(folder)) {}
    MadeFiles(const MadeFiles&) = delete;
    MadeFiles& operator=(const MadeFiles&) = delete;
    ~MadeFiles();
    void folderMade() { madeFolder_ = true; }
    void memoMade(std::string path) { memos_.push_back(std::move(path)); }
    void keep() { kept_ = true; }

  private:
    std::optional<std::string> folder_;
    std::vector<std::string> memos_;
    bool madeFolder_ = false;
    bool kept_ = false;
};

}  // namespace tool
