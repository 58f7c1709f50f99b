// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the memo files of the open catalogue really are. The stored memo folder is
// kept as the catalogue file has it, but a catalogue that comes from an old DOS or
// Windows disk names it as a DOS path (C:\LIT\MEMOS) and its memo files in upper
// case (12.LIT). Such a folder is looked for beside the catalogue file, and memo
// files are found by number whatever the letter case of their extension.

#include <cstdint>
#include <string>
#include <string_view>

namespace memo {

// True when the stored folder is written the DOS way: a drive letter or a backslash.
bool isDosPath(std::string_view stored);

// The folder in which to look for memo files, for a stored memo folder (UTF-8) and
// the catalogue file it belongs to:
// - empty when nothing is stored;
// - a relative folder is taken relative to the catalogue's own folder;
// - when that folder does not exist, or the stored one is a DOS path, a folder beside
//   the catalogue whose name is the stored path's last component in any letter case
//   (MEMOS, memos, Memos), the exact spelling first;
// - when none is found, the stored folder as before: a DOS path as it stands, any
//   other relative to the catalogue.
std::string resolveMemoFolder(std::string_view stored, const std::string& catalogue);

// Where the memo folder of a catalogue file is made when resolveMemoFolder finds none:
// a DOS path's last component beside the catalogue, anything else as resolveMemoFolder
// gives it. Empty when nothing is stored.
std::string memoFolderToMake(std::string_view stored, const std::string& catalogue);

// dir and name joined by one '/'.
std::string joinedPath(const std::string& dir, std::string_view name);

// The memo file of a number in a folder: folder/N.lit, or the existing file whose
// extension is spelt in another letter case (N.LIT, N.Lit), the exact one first.
std::string memoFileIn(const std::string& folder, std::uint16_t nummer);

}  // namespace memo
