// SPDX-License-Identifier: GPL-3.0-or-later
#include "memo/memodlg.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "memo/memodirdlg.h"
#include "memo/memofile.h"
#include "platform/fehlerausgabe.h"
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
    if (code != 0)
        Fehlerausgabe(this, code);
    else
        Litrec->nummer = catalogue.flag.MaxMemoZahl;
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
    std::string ttext;
    ttext.reserve(maxMemoText + 1);
    bool truncated = false;
    bool incomplete = false;
    MemoZeile zeile;
    for (;;) {
        const Code code = memos.lesen(zeile);
        const std::string_view t = text(zeile);
        if (ttext.size() + t.size() > maxMemoText) {
            // Whole lines only, so that no line comes back cut in two.
            truncated = true;
            break;
        }
        ttext += t;
        if (code == ende) break;
        if (code != 0) {
            // A read that failed has not moved on; trying again would fail again.
            Fehlerausgabe(this, code);
            incomplete = true;
            break;
        }
    }
    SetDlgItemText(id_memoeingabe, ttext);
    memos.Memo_schliessen(Litrec->nummer);
    if (incomplete)
        makeReadOnly();
    else if (truncated)
        MessageBox(this, tooLongNotice, "Memo", MB_OK);
}

void tMemodlg::makeReadOnly() {
    readOnly = true;
    SendDlgItemMessage(id_memoeingabe, EM_SETREADONLY, 1, 0);
    MessageBox(this, readOnlyNotice, "Memo", MB_OK);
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
    linecount =
        static_cast<std::int32_t>(SendDlgItemMessage(id_memoeingabe, EM_GETLINECOUNT, 0, 0));
    if (const Code code = memos.Memo_aendern(Litrec->nummer); code != storage::ok) {
        Fehlerausgabe(this, code);
        return;
    }
    MemoZeile buffer;
    std::string zeile;
    for (std::int32_t i = 0; i < linecount; ++i) {
        const long index = SendDlgItemMessage(id_memoeingabe, EM_LINEINDEX, i, 0);
        laenge = static_cast<std::int32_t>(SendDlgItemMessage(
            id_memoeingabe, EM_LINELENGTH, static_cast<unsigned long>(index), 0));
        // The line is fetched whole; the first word tells the room.
        const std::uint16_t byteCount =
            static_cast<std::uint16_t>(std::clamp<std::int32_t>(laenge, 2, UINT16_MAX));
        zeile.assign(byteCount, '\0');
        std::memcpy(zeile.data(), &byteCount, sizeof byteCount);
        const long n = SendDlgItemMessage(id_memoeingabe, EM_GETLINE, static_cast<unsigned long>(i),
                                          reinterpret_cast<long>(zeile.data()));
        zeile.resize(static_cast<std::size_t>(std::clamp<long>(n, 0, laenge)));
        // A record holds 148 characters; a longer display line goes on in the next.
        std::size_t from = 0;
        do {
            setLine(buffer, std::string_view(zeile).substr(from, maxLineText));
            memos.schreiben(buffer);
            from += maxLineText;
        } while (from < zeile.size());
    }
    // A memo that could not be stored is said so, and the editor stays open with the
    // text, while the previous memo file is left as it was.
    if (const Code code = memos.Memo_schliessen(Litrec->nummer); code != storage::ok) {
        Fehlerausgabe(this, code);
        return;
    }
    EndDlg(ids::id_Ok);
    memos.catalogue().markChanged();
}

}  // namespace memo
