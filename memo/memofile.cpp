// SPDX-License-Identifier: GPL-3.0-or-later
#include "memo/memofile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "memo/memo_location.h"
#include "storage/atomic_file.h"

namespace memo {

namespace {

bool exists(const std::string& pfad) {
    struct stat st {};
    return ::lstat(pfad.c_str(), &st) == 0;
}

}  // namespace

void MemoFiles::discard() {
    pending.file.abandon();
    pending.error = storage::ok;
}

std::string MemoFiles::memoPath(std::uint16_t nummer) {
    const std::string dir = memoFolder();
    // An empty directory would put memo files into the root of the file system.
    if (dir.empty()) return {};
    return memoFileIn(dir, nummer);
}

Code MemoFiles::Memodir_anlegen() {
    const std::string dir = memoFolder();
    if (dir.empty()) return storage::pathNotFound;
    const Code code = storage::makeDirectory(dir);
    forgetMemoFolder();
    return code;
}

Code MemoFiles::Memo_anlegen(std::uint16_t& maxmemozahl) {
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
    if (code == storage::ok) return Memo_schliessen();
    fMemo.close();
    return code;
}

Code MemoFiles::Memo_oeffnen(std::uint16_t nummer) {
    fMemo.close();
    discard();
    const std::string pfad = memoPath(nummer);
    if (pfad.empty()) return storage::pathNotFound;
    return fMemo.openForReading(pfad);
}

Code MemoFiles::Memo_aendern(std::uint16_t nummer) {
    fMemo.close();
    discard();
    const std::string pfad = memoPath(nummer);
    if (pfad.empty()) return storage::pathNotFound;
    // Memos are not backed up; a new one is never put over a file that appeared.
    return pending.file.begin(fMemo, pfad, storage::AtomicFile::Kind::replaceOrNew);
}

Code MemoFiles::lesen(MemoZeile& zeile) {
    zeile.fill('\0');
    const Code code = fMemo.read(zeile.data(), zeile.size());
    return fMemo.atEnd() ? ende : code;
}

std::uint64_t MemoFiles::memoSize() const {
    struct stat st {};
    if (!fMemo.isOpen() || ::fstat(fMemo.fd(), &st) != 0) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

Code MemoFiles::schreiben(const MemoZeile& zeile) {
    const Code code = fMemo.write(zeile.data(), zeile.size());
    if (code != storage::ok && pending.error == storage::ok) pending.error = code;
    return code;
}

Code MemoFiles::Memo_schliessen() {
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
