// SPDX-License-Identifier: GPL-3.0-or-later
#include "memo/memo_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <string_view>

#include "memo/memo_location.h"
#include "memo/memofile.h"
#include "model/cp1252.h"
#include "storage/atomic_file.h"

namespace memo {

namespace {

// Takes names such as 12.lit or 12.LIT: ASCII digits, then the extension in any letter case.
// 12a.lit and 12.txt are turned down.
bool isMemoFileName(std::string_view n) {
    // The shortest name is one digit and four extension characters, as 7.lit. A bare .lit has an
    // empty stem, which the digit test below would let through, and a shorter name would make
    // size() - 4 wrap around.
    if (n.size() < 5) return false;
    std::string_view stem = n.substr(0, n.size() - 4), ext = n.substr(n.size() - 4);
    if (stem.find_first_not_of("0123456789") != std::string_view::npos) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        const char c =
            ext[i] >= 'A' && ext[i] <= 'Z' ? static_cast<char>(ext[i] - 'A' + 'a') : ext[i];
        if (c != lit[i]) return false;
    }
    return true;
}

// Device and inode together identify a folder, so two spellings of one path, or a path through a
// symbolic link, compare equal.
bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The whole content of a regular file, not through a symbolic link; nullopt when it
// cannot be read.
std::optional<std::string> contentOf(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> content;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        std::string data;
        char buffer[16384];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) break;
            // Only the end of the file hands the data over; a read error on the way leaves
            // nullopt, so a part is never taken for the whole.
            if (got == 0) {
                content = std::move(data);
                break;
            }
            data.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    return content;
}

std::string nameIn(const std::string& path) {
    // Without a slash find_last_of gives npos, and npos + 1 is 0, so the whole path is the name.
    return path.substr(path.find_last_of('/') + 1);
}

}  // namespace

std::string firstMemoFile(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return {};
    std::string found;
    // The first match in the directory's own order, which need not be the lowest number.
    while (const dirent* e = ::readdir(d))
        if (isMemoFileName(e->d_name)) {
            found = e->d_name;
            break;
        }
    ::closedir(d);
    return found;
}

MemoCarry planCarry(MemoFiles& memos, const std::string& newFile) {
    MemoCarry plan;
    const model::Catalogue& catalogue = memos.catalogue();
    plan.from = memos.memoFolder();
    struct stat from {};
    if (plan.from.empty() || ::stat(plan.from.c_str(), &from) != 0 || !S_ISDIR(from.st_mode)) {
        plan.to = plan.from;  // no memo folder, so no memos to take along
        return plan;
    }
    // Resolved against newFile: a stored C:\LIT\MEMOS with no such folder beside /b/new gives
    // /b/MEMOS.
    plan.to = memoFolderToMake(model::cp1252ToUtf8(model::text(catalogue.memodir)), newFile);
    struct stat to {};
    if (::stat(plan.to.c_str(), &to) == 0) {
        if (sameFile(from, to)) {
            plan.to = plan.from;
            return plan;
        }
    } else {
        plan.makeFolder = true;
    }
    std::set<std::uint16_t> seen;
    for (model::plitrec r = catalogue.anfang; r != nullptr; r = r->next) {
        // Number 0 means no memo. Records sharing a number are planned once, since carry would
        // fail on a second copy of the same target.
        if (r->nummer == 0 || !seen.insert(r->nummer).second) continue;
        const std::string source = memoFileIn(plan.from, r->nummer);
        struct stat st {};
        if (::lstat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (!plan.makeFolder) {
            const std::string there = memoFileIn(plan.to, r->nummer);
            struct stat t {};
            if (::lstat(there.c_str(), &t) == 0) {
                if (contentOf(there) != contentOf(source)) plan.clashes.push_back(there);
                continue;  // the same memo is there already
            }
        }
        // The name as found on disk, so 12.LIT keeps its spelling in the new folder.
        plan.files.push_back(nameIn(source));
    }
    return plan;
}

// Works from files alone and does not look at clashes; those are for the caller to act on
// beforehand.
storage::Code carry(const MemoCarry& plan, MadeFiles& made) {
    if (plan.files.empty()) return storage::ok;
    if (plan.makeFolder) {
        if (::mkdir(plan.to.c_str(), 0777) != 0) return storage::openCode(errno, plan.to);
        // Noted before the first copy, so that a failure further down takes the folder away too.
        made.folderMade();
    }
    for (const std::string& name : plan.files) {
        const std::optional<std::string> content = contentOf(joinedPath(plan.from, name));
        if (!content) return storage::readError;
        const std::string target = joinedPath(plan.to, name);
        storage::RecordFile file;
        storage::AtomicFile write;
        write.syncNewLater(true);  // all of them at once, below
        if (const storage::Code c = write.begin(file, target, storage::AtomicFile::Kind::onlyNew);
            c != storage::ok)
            return c;
        if (const storage::Code c = file.write(content->data(), content->size()); c != storage::ok)
            return c;
        if (const storage::Code c = write.commit(); c != storage::ok) return c;
        // Noted only once committed: a file that was already there makes begin or commit fail and
        // is never unlinked by made.
        made.memoMade(target);
    }
    return storage::syncNewFiles(made.memos(), plan.to);
}

MadeFiles::~MadeFiles() {
    if (kept_) return;
    for (const std::string& m : memos_) ::unlink(m.c_str());
    // rmdir removes only an empty folder, hence the memos go first; a folder holding anything else
    // stays.
    if (madeFolder_ && folder_) ::rmdir(folder_->c_str());
}

}  // namespace memo
