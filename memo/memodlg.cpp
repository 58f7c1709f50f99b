// SPDX-License-Identifier: GPL-3.0-or-later
#include "memo/memodlg.h"

#include <memory>
#include <string>

#include "memo/memodirdlg.h"
#include "memo/memofile.h"
#include "messages/fehlerausgabe.h"
#include "resources/ids.h"

namespace memo {

using namespace platform;
using ids::id_memoeingabe;
using platform::Fehlerausgabe;

namespace {

// Told when a memo file holds more than the field is loaded with.
constexpr const char* tooLongNotice =
    "Das Memo ist zu lang und wird nur zum Teil angezeigt. OK speichert nur den angezeigten "
    "Teil, Abbruch l\xE4sst das Memo unver\xE4ndert.";

// Told when the memo file exists but could not be read whole: what was read is shown,
// and the file is never written over with it.
constexpr const char* readOnlyNotice =
    "Das Memo konnte nicht vollst\xE4ndig gelesen werden. Es wird nur angezeigt und nicht "
    "gespeichert, damit die Memodatei unver\xE4ndert bleibt.";

// The caption of the editor while it only shows the memo.
constexpr const char* readOnlyCaption = "Memo - Eingabe (schreibgesch\xFCtzt)";

// Told on OK when the entry has no memo file to store into.
constexpr const char* noFileNotice =
    "Das Memo kann nicht gespeichert werden, da keine Memodatei angelegt werden konnte. Der "
    "Text bleibt erhalten, bis Sie Abbruch w\xE4hlen.";

int runModal(std::unique_ptr<TDialog> d) {
    if (Application != nullptr) return Application->ExecDialog(std::move(d));
    return d->Execute();
}

}  // namespace

tMemodlg::tMemodlg(TWindow* eltern, MemoFiles& memos, model::plitrec UebergabeRec)
    : TDialog(eltern, "MEMO"), memos(memos), Litrec(UebergabeRec) {}

void tMemodlg::SetupWindow() {
    TDialog::SetupWindow();
    model::Catalogue& catalogue = memos.catalogue();
    if (model::text(catalogue.memodir).empty() &&
        runModal(std::make_unique<tMemodirDlg>(this, memos)) != ids::id_Ok) {
        EndDlg(ids::id_Cancel);
        return;
    }
    if (Litrec->nummer != 0) {
        load();
        return;
    }
    const Code code = memos.Memo_anlegen(catalogue.flag.MaxMemoZahl);
    if (code != 0) {
        Fehlerausgabe(this, code);
    } else {
        Litrec->nummer = catalogue.flag.MaxMemoZahl;
        loaded = Loaded{};  // an empty memo of no records
    }
}

void tMemodlg::load() {
    const Code opened = memos.Memo_oeffnen(Litrec->nummer);
    if (opened != 0) {
        Fehlerausgabe(this, opened);
        // A file that is missing (or whose folder is) holds nothing to lose, and OK makes
        // it again; one that is there but cannot be opened must stay as it is.
        if (opened != storage::fileNotFound && opened != storage::pathNotFound) makeReadOnly();
        return;
    }
    // A memo file is made of whole records, each with a NUL; a file of any other shape
    // is something else and is never written over.
    const std::uint64_t size = memos.memoSize();
    bool isMemo = size % lineLength == 0;
    Loaded l;
    l.text.reserve(maxMemoText + 1);
    bool truncated = false;
    bool incomplete = false;
    MemoZeile zeile;
    for (;;) {
        const Code code = memos.lesen(zeile);
        // At the end lesen delivers the last record, or nothing when there is none.
        const bool delivered =
            code == storage::ok || (code == ende && l.lengths.size() * lineLength < size);
        if (delivered) {
            const std::string_view t = text(zeile);
            if (t.size() == lineLength) isMemo = false;  // no NUL
            if (l.text.size() + t.size() > maxMemoText) {
                // Whole lines only, so that no line comes back cut in two.
                truncated = true;
                break;
            }
            l.text += t;
            l.lengths.push_back(static_cast<std::uint16_t>(t.size()));
        }
        if (code == ende) break;
        if (code != 0) {
            // A read that failed has not moved on; trying again would fail again.
            Fehlerausgabe(this, code);
            incomplete = true;
            break;
        }
    }
    // Every record ends in CR LF; the field shows the lines without the last one, or
    // it would show an empty line more than was stored, and OK would store that too.
    if (!incomplete && !l.lengths.empty() && l.lengths.back() >= 2 && l.text.ends_with("\r\n")) {
        l.text.resize(l.text.size() - 2);
        l.lengths.back() = static_cast<std::uint16_t>(l.lengths.back() - 2);
        l.lastBreakLeftOut = true;
    }
    SetDlgItemText(id_memoeingabe, l.text);
    memos.Memo_schliessen();
    if (incomplete || !isMemo) {
        makeReadOnly();
        return;
    }
    loaded = std::move(l);
    if (truncated) MessageBox(this, tooLongNotice, "Memo", MB_OK);
}

void tMemodlg::makeReadOnly() {
    readOnly = true;
    SendDlgItemMessage(id_memoeingabe, EM_SETREADONLY, 1, 0);
    SetCaption(readOnlyCaption);
    MessageBox(this, readOnlyNotice, "Memo", MB_OK);
}

bool tMemodlg::unchanged() const {
    if (!loaded) return false;
    // Room for one character more than was loaded tells a longer text from it.
    std::string now(loaded->text.size() + 2, '\0');
    const int n = GetDlgItemText(id_memoeingabe, now.data(), static_cast<int>(now.size()));
    now.resize(static_cast<std::size_t>(n));
    return now == loaded->text;
}

void tMemodlg::Ok() {
    // Shown only: nothing is stored, and the catalogue has not changed.
    if (readOnly) {
        EndDlg(ids::id_Cancel);
        return;
    }
    // Without a number the memo has no file: 0.lit would be shared by every entry
    // whose memo file could not be made. The typed text stays in the editor.
    if (Litrec->nummer == 0) {
        MessageBox(this, noFileNotice, "Memo", MB_OK | MB_ICONSTOP);
        return;
    }
    const bool asLoaded = unchanged();
    // The display lines are laid out once for the whole store.
    const std::vector<std::string> lines =
        asLoaded ? std::vector<std::string>{} : GetDlgItemLines(id_memoeingabe);
    linecount = static_cast<std::int32_t>(asLoaded ? loaded->lengths.size() : lines.size());
    if (const Code code = memos.Memo_aendern(Litrec->nummer); code != storage::ok) {
        Fehlerausgabe(this, code);
        return;
    }
    if (asLoaded)
        storeAsLoaded();
    else
        storeLines(lines);
    // A memo that could not be stored is said so, and the editor stays open with the
    // text, while the previous memo file is left as it was.
    if (const Code code = memos.Memo_schliessen(); code != storage::ok) {
        Fehlerausgabe(this, code);
        return;
    }
    EndDlg(ids::id_Ok);
    memos.catalogue().markChanged();
}

void tMemodlg::storeAsLoaded() {
    MemoZeile buffer;
    std::string_view rest = loaded->text;
    for (std::size_t i = 0; i < loaded->lengths.size(); ++i) {
        laenge = loaded->lengths[i];
        buffer.fill('\0');
        rest.copy(buffer.data(), static_cast<std::size_t>(laenge));
        rest.remove_prefix(static_cast<std::size_t>(laenge));
        if (i + 1 == loaded->lengths.size() && loaded->lastBreakLeftOut) {
            buffer[static_cast<std::size_t>(laenge)] = '\r';
            buffer[static_cast<std::size_t>(laenge) + 1] = '\n';
        }
        memos.schreiben(buffer);
    }
}

void tMemodlg::storeLines(const std::vector<std::string>& lines) {
    MemoZeile buffer;
    for (const std::string& zeile : lines) {
        laenge = static_cast<std::int32_t>(zeile.size());
        // A record holds 148 characters; a longer display line goes on in the next.
        std::size_t from = 0;
        do {
            setLine(buffer, std::string_view(zeile).substr(from, maxLineText));
            memos.schreiben(buffer);
            from += maxLineText;
        } while (from < zeile.size());
    }
}

}  // namespace memo
