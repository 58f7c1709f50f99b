// SPDX-License-Identifier: GPL-3.0-or-later
#include "memo/memofile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "memo/memo_location.h"
#include "model/litrec.h"
#include "storage/atomic_file.h"

namespace memo {

storage::RecordFile fMemo;

namespace {

// The directory of the catalogue as a path of this platform, found beside the
// catalogue where the stored one is a DOS path or missing.
std::string directory() {
    return memoFolder();
}

bool exists(const std::string& pfad) {
    struct stat st {};
    return ::lstat(pfad.c_str(), &st) == 0;
}

// A memo is written into a temporary file beside it and put in its place when it is
// closed, so that a write that fails leaves the previous memo whole.
struct PendingWrite {
    storage::AtomicFile file;  // active while a memo is being written
    Code error = storage::ok;  // the first failed write
} pending;

void discard() {
    pending.file.abandon();
    pending.error = storage::ok;
}

}  // namespace

std::string memoPath(std::uint16_t nummer) {
    const std::string dir = directory();
    // An empty directory would put memo files into the root of the file system.
    if (dir.empty()) return {};
    return memoFileIn(dir, nummer);
}

Code Memodir_anlegen() {
    const std::string dir = directory();
    if (dir.empty()) return storage::pathNotFound;
    const Code code = storage::makeDirectory(dir);
    forgetMemoFolder();
    return code;
}

Code Memo_anlegen(std::uint16_t& maxmemozahl) {
    if (maxmemozahl == UINT16_MAX) return noNumberLeft;
    ++maxmemozahl;
    // A file of that number may exist already: another catalogue shares the folder,
    // or this one was closed without saving after it made memos. Its text is kept and
    // the next free number is taken instead.
    while (maxmemozahl < UINT16_MAX && !memoPath(maxmemozahl).empty() &&
           exists(memoPath(maxmemozahl)))
        ++maxmemozahl;
    if (exists(memoPath(maxmemozahl))) return noNumberLeft;
    Code code = Memo_aendern(maxmemozahl);
    if (code == storage::ok) return Memo_schliessen(maxmemozahl);
    fMemo.close();
    return code;
}

Code Memo_oeffnen(std::uint16_t nummer) {
    fMemo.close();
    discard();
    const std::string pfad = memoPath(nummer);
    if (pfad.empty()) return storage::pathNotFound;
    return fMemo.openForReading(pfad);
}

Code Memo_aendern(std::uint16_t nummer) {
    fMemo.close();
    discard();
    const std::string pfad = memoPath(nummer);
    if (pfad.empty()) return storage::pathNotFound;
    // Memos are not backed up; a new one is never put over a file that appeared.
    return pending.file.begin(fMemo, pfad, storage::AtomicFile::Kind::replaceOrNew);
}

Code lesen(MemoZeile& zeile) {
    zeile.fill('\0');
    const Code code = fMemo.read(zeile.data(), zeile.size());
    return fMemo.atEnd() ? ende : code;
}

Code schreiben(const MemoZeile& zeile) {
    const Code code = fMemo.write(zeile.data(), zeile.size());
    if (code != storage::ok && pending.error == storage::ok) pending.error = code;
    return code;
}

Code Memo_schliessen(std::uint16_t /*nummer*/) {
    if (!pending.file.active()) return fMemo.close();
    const Code code = pending.error != storage::ok ? pending.error : pending.file.commit();
    discard();
    return code;
}

std::string_view text(const MemoZeile& zeile) {
    return model::text(zeile);
}

void setLine(MemoZeile& zeile, std::string_view line) {
    const std::size_t n = std::min(line.size(), maxLineText);
    zeile.fill('\0');
    line.copy(zeile.data(), n);
    zeile[n] = '\r';
    zeile[n + 1] = '\n';
}

}  // namespace memo
