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
std::string verzeichnis() {
    return memoFolder();
}

bool gibtEs(const std::string& pfad) {
    struct stat st {};
    return ::lstat(pfad.c_str(), &st) == 0;
}

// A memo is written into a temporary file beside it and put in its place when it is
// closed, so that a write that fails leaves the previous memo whole.
struct Schreiben {
    storage::AtomicFile datei;  // active while a memo is being written
    Code fehler = storage::ok;  // the first failed write
} schreibend;

void verwerfen() {
    schreibend.datei.abandon();
    schreibend.fehler = storage::ok;
}

}  // namespace

std::string memoPfad(std::uint16_t nummer) {
    const std::string dir = verzeichnis();
    // An empty directory would put memo files into the root of the file system.
    if (dir.empty()) return {};
    return memoFileIn(dir, nummer);
}

Code Memodir_anlegen() {
    const std::string dir = verzeichnis();
    if (dir.empty()) return storage::pathNotFound;
    const Code code = storage::makeDirectory(dir);
    forgetMemoFolder();
    return code;
}

Code Memo_anlegen(std::uint16_t& maxmemozahl) {
    if (maxmemozahl == UINT16_MAX) return keineNummerMehr;
    ++maxmemozahl;
    // A file of that number may exist already: another catalogue shares the folder,
    // or this one was closed without saving after it made memos. Its text is kept and
    // the next free number is taken instead.
    while (maxmemozahl < UINT16_MAX && !memoPfad(maxmemozahl).empty() &&
           gibtEs(memoPfad(maxmemozahl)))
        ++maxmemozahl;
    if (gibtEs(memoPfad(maxmemozahl))) return keineNummerMehr;
    Code code = Memo_aendern(maxmemozahl);
    if (code == storage::ok) return Memo_schliessen(maxmemozahl);
    fMemo.close();
    return code;
}

Code Memo_oeffnen(std::uint16_t nummer) {
    fMemo.close();
    verwerfen();
    const std::string pfad = memoPfad(nummer);
    if (pfad.empty()) return storage::pathNotFound;
    return fMemo.openForReading(pfad);
}

Code Memo_aendern(std::uint16_t nummer) {
    fMemo.close();
    verwerfen();
    const std::string pfad = memoPfad(nummer);
    if (pfad.empty()) return storage::pathNotFound;
    // Memos are not backed up; a new one is never put over a file that appeared.
    return schreibend.datei.begin(fMemo, pfad, storage::AtomicFile::Kind::replaceOrNew);
}

Code lesen(MemoZeile& zeile) {
    zeile.fill('\0');
    const Code code = fMemo.read(zeile.data(), zeile.size());
    return fMemo.atEnd() ? ende : code;
}

Code schreiben(const MemoZeile& zeile) {
    const Code code = fMemo.write(zeile.data(), zeile.size());
    if (code != storage::ok && schreibend.fehler == storage::ok) schreibend.fehler = code;
    return code;
}

Code Memo_schliessen(std::uint16_t /*nummer*/) {
    if (!schreibend.datei.active()) return fMemo.close();
    const Code code =
        schreibend.fehler != storage::ok ? schreibend.fehler : schreibend.datei.commit();
    verwerfen();
    return code;
}

std::string_view text(const MemoZeile& zeile) {
    return model::text(zeile);
}

void setZeile(MemoZeile& zeile, std::string_view line) {
    const std::size_t n = std::min(line.size(), maxZeilentext);
    zeile.fill('\0');
    line.copy(zeile.data(), n);
    zeile[n] = '\r';
    zeile[n + 1] = '\n';
}

}  // namespace memo
