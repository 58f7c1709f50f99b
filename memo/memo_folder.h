// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The memo folder of a catalogue made anew, by an import or by Speichern unter: what
// was made in it goes again when a later step fails.

#include <optional>
#include <string>
#include <vector>

#include "storage/record_file.h"

namespace memo {

class MemoFiles;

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
    const std::vector<std::string>& memos() const { return memos_; }

  private:
    std::optional<std::string> folder_;
    std::vector<std::string> memos_;
    bool madeFolder_ = false;
    bool kept_ = false;
};

// The memos that go along when the catalogue is saved as another file. Its memo folder
// is looked for beside its file (a relative or DOS-named folder), so a catalogue saved
// into another folder would no longer find the memos it names: they are copied into the
// memo folder beside the new file first, which the new file then uses, and the old
// catalogue keeps its own. Nothing is copied when both files look in the same folder
// (a memo folder named by an absolute path, or the new file beside the old one).
struct MemoCarry {
    std::string from;  // the memo folder in use
    std::string to;    // the one the new file looks in (from when nothing goes along)
    bool makeFolder = false;
    // File names in from of the memos the records name that are not in `to` already.
    std::vector<std::string> files;
    // Memo files in `to` that hold something else than the memo of the same number in
    // from: copying would give the new catalogue memos of another one, or overwrite them.
    std::vector<std::string> clashes;
};

// What must be copied for the catalogue of memos to be saved as newFile.
MemoCarry planCarry(MemoFiles& memos, const std::string& newFile);

// Copies the memo files of plan, making its folder first where it must; each file is
// new and whole or not there. Answers the first failure's code. What was made is noted
// in made, which takes it away again unless it is kept.
storage::Code carry(const MemoCarry& plan, MadeFiles& made);

}  // namespace memo
