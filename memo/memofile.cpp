#include "memo/memofile.h"

#include <algorithm>

#include "model/cp1252.h"
#include "model/litrec.h"

namespace memo {

storage::RecordFile fMemo;

namespace {

// The directory of the catalogue as a path of this platform.
std::string verzeichnis() {
    return model::cp1252ToUtf8(model::text(model::memodir));
}

}  // namespace

std::string memoPfad(std::uint16_t nummer) {
    const std::string dir = verzeichnis();
    // An empty directory would put memo files into the root of the file system.
    if (dir.empty()) return {};
    return dir + '/' + std::to_string(nummer) + lit;
}

Code Memodir_anlegen() {
    const std::string dir = verzeichnis();
    if (dir.empty()) return storage::pathNotFound;
    return storage::makeDirectory(dir);
}

Code Memo_anlegen(std::uint16_t& maxmemozahl) {
    if (maxmemozahl == UINT16_MAX) return keineNummerMehr;
    ++maxmemozahl;
    const Code code = Memo_aendern(maxmemozahl);
    fMemo.close();
    return code;
}

Code Memo_oeffnen(std::uint16_t nummer) {
    fMemo.close();
    const std::string pfad = memoPfad(nummer);
    if (pfad.empty()) return storage::pathNotFound;
    return fMemo.openForReading(pfad);
}

Code Memo_aendern(std::uint16_t nummer) {
    fMemo.close();
    const std::string pfad = memoPfad(nummer);
    if (pfad.empty()) return storage::pathNotFound;
    return fMemo.create(pfad);
}

Code lesen(MemoZeile& zeile) {
    zeile.fill('\0');
    const Code code = fMemo.read(zeile.data(), zeile.size());
    return fMemo.atEnd() ? ende : code;
}

Code schreiben(const MemoZeile& zeile) {
    return fMemo.write(zeile.data(), zeile.size());
}

Code Memo_schliessen(std::uint16_t /*nummer*/) {
    return fMemo.close();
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
