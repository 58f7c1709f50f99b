// SPDX-License-Identifier: GPL-3.0-or-later
#include "memo/memo_location.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "memo/memofile.h"
#include "model/cp1252.h"
#include "model/litrec.h"
#include "storage/record_file.h"

namespace memo {

namespace {

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// The last component of a DOS or POSIX path: C:\LIT\MEMOS\ and /old/memos give
// MEMOS and memos, C:MEMOS gives MEMOS.
std::string_view lastComponent(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':') path.remove_prefix(2);
    while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.remove_suffix(1);
    const auto cut = path.find_last_of("\\/");
    if (cut != std::string_view::npos) path.remove_prefix(cut + 1);
    if (path == "." || path == "..") return {};
    return path;
}

// A folder in dir named name in any letter case, the exact spelling first; empty
// when there is none.
std::string folderIgnoringCase(const std::string& dir, std::string_view name) {
    if (name.empty()) return {};
    const std::string exact = joinedPath(dir, name);
    if (isDirectory(exact)) return exact;
    std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.c_str()), &::closedir);
    if (!d) return {};
    // The first in name order, so that the choice does not depend on the directory.
    std::string found;
    while (const dirent* e = ::readdir(d.get())) {
        const std::string_view n = e->d_name;
        if (!sameIgnoringCase(n, name)) continue;
        const std::string full = joinedPath(dir, n);
        if (isDirectory(full) && (found.empty() || full < found)) found = full;
    }
    return found;
}

}  // namespace

std::string joinedPath(const std::string& dir, std::string_view name) {
    std::string p = dir;
    if (!p.ends_with('/')) p += '/';
    return p.append(name);
}

bool isDosPath(std::string_view stored) {
    const bool drive =
        stored.size() >= 2 && stored[1] == ':' &&
        ((stored[0] >= 'A' && stored[0] <= 'Z') || (stored[0] >= 'a' && stored[0] <= 'z'));
    return drive || stored.find('\\') != std::string_view::npos;
}

std::string resolveMemoFolder(std::string_view stored, const std::string& catalogue) {
    if (stored.empty()) return {};
    const bool dos = isDosPath(stored);
    // Without a catalogue file the working directory is all there is to go by.
    const std::string beside = catalogue.empty() ? std::string() : storage::parentDir(catalogue);
    std::string asStored(stored);
    if (!dos && !beside.empty() && !asStored.starts_with('/'))
        asStored = joinedPath(beside, stored);
    if (!dos && isDirectory(asStored)) return asStored;
    if (!beside.empty()) {
        std::string found = folderIgnoringCase(beside, lastComponent(stored));
        if (!found.empty()) return found;
    }
    return dos ? std::string(stored) : asStored;
}

std::string memoFolderToMake(std::string_view stored, const std::string& catalogue) {
    std::string folder = resolveMemoFolder(stored, catalogue);
    if (folder.empty() || isDirectory(folder) || !isDosPath(stored) || catalogue.empty())
        return folder;
    const std::string_view name = lastComponent(stored);
    return name.empty() ? folder : joinedPath(storage::parentDir(catalogue), name);
}

const std::string& MemoFiles::catalogueFile() const {
    static const std::string none;
    return catalogue_.flag.filesavedas ? catalogue_.file : none;
}

std::string MemoFiles::memoFolder() {
    const std::string_view dir = model::text(catalogue_.memodir);
    const std::string& file = catalogueFile();
    if (remembered_.valid && remembered_.memodir == dir && remembered_.catalogue == file)
        return remembered_.folder;
    std::string folder = resolveMemoFolder(model::cp1252ToUtf8(dir), file);
    // Only a folder that is there is remembered: one that is missing may be made.
    if (!folder.empty() && isDirectory(folder))
        remembered_ = {std::string(dir), file, folder, true};
    return folder;
}

void MemoFiles::forgetMemoFolder() {
    remembered_ = {};
}

std::string memoFileIn(const std::string& folder, std::uint16_t nummer) {
    const std::string stem = joinedPath(folder, std::to_string(nummer));
    const std::string exact = stem + lit;
    if (exists(exact)) return exact;
    // Every other spelling of the extension's three letters.
    for (int mask = 1; mask < 8; ++mask) {
        std::string name = exact;
        for (int i = 0; i < 3; ++i)
            if (mask & (1 << i)) {
                char& c = name[name.size() - 3 + static_cast<std::size_t>(i)];
                c = static_cast<char>(c - 'a' + 'A');
            }
        if (exists(name)) return name;
    }
    return exact;
}

}  // namespace memo
