// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Memo files: one small file per entry in the memo directory of the catalogue,
// named by the entry's memo number, made of 151-byte line records. The operations
// never talk to the user; each answers with a result code (0 for success) that
// the caller shows.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/catalogue.h"
#include "storage/atomic_file.h"
#include "storage/record_file.h"

namespace memo {

using storage::Code;

// One record of a memo file: a line's text (at most 148 characters, Windows-1252),
// CR, LF and a NUL; the bytes after the NUL mean nothing.
constexpr std::size_t lineLength = 151;
using MemoZeile = std::array<char, lineLength>;
// The most text one record holds before its CR LF and NUL.
constexpr std::size_t maxLineText = lineLength - 3;

// lesen's answer when no further record follows.
constexpr Code ende = -1;
// Memo_anlegen's answer when every memo number has been handed out ("no more
// files"): numbers are 16 bits and 65535 is the last one.
constexpr Code noNumberLeft = 18;

// The extension of memo files, the same as that of catalogue files.
inline constexpr char lit[5] = ".lit";

// The memo files of one open catalogue: where they lie (its memodir, found beside its
// file), the one memo file open at a time and the memo being written. Owned beside
// the catalogue by whoever owns that. The operations bind fMemo anew each time, so at
// most one memo file is open and the operations must not be nested.
class MemoFiles {
  public:
    explicit MemoFiles(model::Catalogue& catalogue) : catalogue_(catalogue) {}
    MemoFiles(const MemoFiles&) = delete;
    MemoFiles& operator=(const MemoFiles&) = delete;

    model::Catalogue& catalogue() const { return catalogue_; }

    // The catalogue file the memos belong to: the catalogue's file once it has been
    // opened from or saved to it, empty before (a new catalogue), so that a memo
    // folder is then taken as it stands.
    const std::string& catalogueFile() const;

    // resolveMemoFolder (memo_location.h) for the catalogue's memodir, remembered
    // while neither the memo folder nor the catalogue file changes and the folder
    // exists.
    std::string memoFolder();
    // Forgets what memoFolder() found, after the folder has been created.
    void forgetMemoFolder();

    // The path of memo file nummer: the memo directory (its Windows-1252 bytes as
    // UTF-8, found as memoFolder() finds it), '/', the number in decimal, ".lit", or
    // the existing file whose extension is spelt in capitals. Empty while the
    // catalogue has no memo directory.
    std::string memoPath(std::uint16_t nummer);

    // Creates the memo directory (one level; its parent must exist). An existing
    // directory answers 5, an empty memodir 3.
    Code Memodir_anlegen();

    // Hands out the next memo number (maxmemozahl + 1, at once in the caller's
    // variable) and creates its memo file empty; no file stays open. The number stays
    // handed out when the file cannot be made. At 65535 nothing is handed out and the
    // answer is noNumberLeft: a wrap to 0 and then 1 would empty memo 1.
    Code Memo_anlegen(std::uint16_t& maxmemozahl);

    // Opens the existing memo file nummer for reading from its first record: 2 when
    // it is missing, 3 when its directory is missing or no memo directory is set.
    Code Memo_oeffnen(std::uint16_t nummer);

    // Creates memo file nummer anew and empty, open for writing; 3 when its
    // directory is missing or no memo directory is set, 5 when the memo may not be
    // written. The old memo stays in place until Memo_schliessen replaces it whole.
    Code Memo_aendern(std::uint16_t nummer);

    // Reads the next record into zeile, which is cleared first: a short last record
    // keeps what it holds, followed by NULs. Answers ende when the file position is
    // now at the end (zeile holds the last record, or nothing when there was none),
    // otherwise 0 or the code of the failed read.
    Code lesen(MemoZeile& zeile);

    // The size in bytes of the open memo file (0 when none is open). A memo file is
    // made of whole records: any other size means the file is no memo.
    std::uint64_t memoSize() const;

    // Writes one record at the current position.
    Code schreiben(const MemoZeile& zeile);

    // Closes the open memo file. A memo being written is
    // put in place: either the answer is 0, or the previous memo (or none, for a new
    // one) is there byte for byte. Memos keep no backup.
    Code Memo_schliessen();
    // For many new memos written one after the other (an import): each new memo file is
    // put in place without its own syncs, and the writer makes them durable at once
    // (storage::syncNewFiles) before anything refers to them.
    void syncNewLater(bool later) { pending.file.syncNewLater(later); }

    // The open memo file.
    storage::RecordFile fMemo;

  private:
    void discard();

    model::Catalogue& catalogue_;

    // A memo is written into a temporary file beside it and put in its place when it
    // is closed, so that a write that fails leaves the previous memo whole.
    struct PendingWrite {
        storage::AtomicFile file;  // active while a memo is being written
        Code error = storage::ok;  // the first failed write
    } pending;

    // What memoFolder() found last, for which memodir and catalogue file.
    struct Remembered {
        std::string memodir, catalogue, folder;
        bool valid = false;
    } remembered_;
};

// The text of a record up to its NUL, CR LF included; bounded by the record when
// it holds no NUL.
std::string_view text(const MemoZeile& zeile);

// Fills a record with a line's text (cut to maxLineText), CR, LF and a NUL; the
// rest is cleared.
void setLine(MemoZeile& zeile, std::string_view line);

}  // namespace memo
