// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/showwindow.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <tuple>
#include <utility>

#include "memo/memo_folder.h"
#include "messages/fehlerausgabe.h"
#include "resources/ids.h"
#include "search/fold.h"
#include "search/sortieren.h"
#include "search/suchendlg.h"
#include "storage/atomic_file.h"
#include "storage/catalogue_file.h"
#include "storage/messages.h"
#include "ui/litwindow.h"
#include "ui/menue.h"
#include "ui/recent.h"
#include "ui/text.h"
#include "ui/zugang.h"

namespace ui {

using model::plitrec;
using model::psuchrec;
using model::zeilengroesse;
using namespace platform;

namespace {

long hitCount(const model::Catalogue& catalogue) {
    long n = 0;
    for (psuchrec h = catalogue.sanfang; h != nullptr; h = h->next) ++n;
    return n;
}

}  // namespace

tShowWindow::tShowWindow(TWindow* parent, model::Catalogue& catalogue, memo::MemoFiles& memos,
                         tDateiUebergaberec Dateirec)
    : TWindow(parent, Dateirec.Datei),
      catalogue(catalogue),
      memos(memos),
      background_(std::make_unique<Background>()) {
    // Shown maximised, so that it takes the frame's client area whenever the frame
    // changes size, and its scroll bars and columns stay within reach.
    Attr.Style |= WS_VSCROLL | WS_HSCROLL | WS_MAXIMIZE;
    Scroller = std::make_unique<TScroller>(this, 30, zeilengroesse, 0, 0);
    Scroller->SetRange(0, catalogue.flag.datensatzzahl);
    catalogue.flag.Fileopen = true;
    menuh = Dateirec.MenueHandle;
    pPasswort = std::move(Dateirec.Passwortzgr);
    catalogue.file = Dateirec.Datei;
    // Until the window is on the screen and knows its width, the columns share the
    // screen's.
    columnWidths_ = storedColumnWidths();
    headers_ = {new TStatic(this, ids::id_Spaltenkopf, "  Titel", 0, 1, 0, 0, 0),
                new TStatic(this, ids::id_Spaltenkopf, "  Name", 0, 1, 0, 0, 0),
                new TStatic(this, ids::id_Spaltenkopf, "  Verlag", 0, 1, 0, 0, 0)};
    layOut();
    layOutColumns(GetSystemMetrics(SM_CXSCREEN));

    // Closing from the keyboard or the menu asks as the close box does.
    onCommand(ids::cm_schliessen, [this] { CloseWindow(); });
    onCommand(ids::cm_save, [this] { speichern(); });
    onCommand(ids::cm_FileSaveAs, [this] { speichern_unter(); });
    onCommand(ids::cm_exportieren, [this] { exportieren(); });
    onCommand(ids::cm_suchen, [this] { suchen(); });
    onCommand(ids::cm_alle_anzeigen, [this] { alle_anzeigen(); });
    onCommand(ids::cm_options, [this] { options(); });
    onCommand(ids::cm_datensatz_anlegen, [this] { datensatz_anlegen(); });
    onCommand(ids::cm_datensatz_aendern, [this] { datensatz_aendern(); });
    onCommand(ids::cm_datensatz_loeschen, [this] { datensatz_loeschen(); });
    onCommand(ids::cm_sortieren, [this] { sortieren(); });
    onCommand(ids::cm_rueckgaengig, [this] { rueckgaengig(); });
    onCommand(ids::cm_wiederholen, [this] { wiederholen(); });
    stepsSawRecords_ = catalogue.recordsVersion;
    stepsSawChanges_ = catalogue.changeCount;
    showSteps();
    onCommand(ids::cm_drucken, [this] { datensatz_drucken(); });
    onCommand(ids::cm_seitenansicht, [this] { seitenansicht(); });
    // The field above the list takes what a title holds at most.
    SetFilterField("Filtern…", model::maxTitel - 1, [this](const Text& t) { filtern(t); });
    onCommand(ids::cm_filtern, [this] { FocusFilterField(); });
    onMessage(WM_KEYDOWN, [this](const Message& m) { WMkeydown(m); });
    onMessage(WM_CHAR, [this](const Message& m) { wmchar(m); });
    onMessage(WM_LBUTTONDOWN, [this](const Message& m) { wmlbuttondown(m); });
    onMessage(WM_MOUSEMOVE, [this](const Message& m) { wmmousemove(m); });
    onMessage(WM_LBUTTONUP, [this](const Message& m) { wmlbuttonup(m); });
    onMessage(WM_SIZE, [this](const Message& m) {
        layOut();  // the window's own font is known once it is on the screen
        layOutColumns(m.x);
    });
    onMessage(WM_FONTCHANGE, [this](const Message&) {
        layOut();
        layOutColumns(listWidth_);
        scrollIntoView(this->catalogue.flag.pAktiver_Datensatz);
        InvalidateRect(true);
    });
}

tShowWindow::~tShowWindow() {
    // The frame must not keep pointing at a window that is gone.
    if (auto* frame = dynamic_cast<tlitwindow*>(Parent); frame && frame->ShowWindow == this)
        frame->ShowWindow = nullptr;
}

const std::vector<plitrec>& tShowWindow::rows() {
    RowIndex& z = index_;
    const bool hits = catalogue.flag.suche_ein;
    const bool forward = catalogue.flag.sortabwaerts;
    // The hit list changes with every search; the record list only with its own
    // operations, so the full list in either direction outlives a search.
    const std::uint64_t version = hits ? catalogue.listVersion : catalogue.recordsVersion;
    const bool same = z.built && z.version == version && z.hits == hits && z.forward == forward &&
                      z.anfang == catalogue.anfang && z.ende == catalogue.ende &&
                      (!hits || z.sanfang == catalogue.sanfang);
    try {
        // The full list from anfang is the record list's own vector, which the sort
        // builds as it relinks: nothing to walk, nothing to copy.
        if (!hits && forward) {
            const std::vector<plitrec>& records = catalogue.recordsInOrder();
            if (!same) {
                z.records.clear();
                z.records.shrink_to_fit();
                remember(version, hits, forward);
            }
            return records;
        }
        if (same) return z.records;
        z.records.clear();
        if (hits) {
            // The nodes were made one after the other, so they lie close in memory.
            for (psuchrec h = catalogue.sanfang; h != nullptr; h = h->next)
                z.records.push_back(h->pElement);
        } else {
            const std::vector<plitrec>& records = catalogue.recordsInOrder();
            z.records.assign(records.rbegin(), records.rend());
        }
    } catch (const std::bad_alloc&) {
        // Without memory for the index the window shows no rows and takes no clicks
        // rather than stop the program; the next paint tries again.
        z.records.clear();
        z.records.shrink_to_fit();
        z.built = false;
        return z.records;
    }
    // A list that shrank a long way gives its memory back.
    if (z.records.capacity() > 2 * z.records.size() + 1024) z.records.shrink_to_fit();
    remember(version, hits, forward);
    return z.records;
}

void tShowWindow::remember(std::uint64_t version, bool hits, bool forward) {
    RowIndex& z = index_;
    z.built = true;
    z.version = version;
    z.hits = hits;
    z.forward = forward;
    z.anfang = catalogue.anfang;
    z.ende = catalogue.ende;
    z.sanfang = catalogue.sanfang;
    z.current = 0;
    z.missing = nullptr;
}

long tShowWindow::rowOf(plitrec record) {
    const std::vector<plitrec>& z = rows();
    // Up and Down move the current record along its links by one row: its new row is
    // beside the one where it was last found.
    for (const std::size_t k : {index_.current, index_.current + 1, index_.current - 1}) {
        if (k < z.size() && z[k] == record) {
            index_.current = k;
            return static_cast<long>(k);
        }
    }
    // A record that is not among the rows is looked for once until the rows change.
    if (record == index_.missing) return -1;
    const auto it = std::find(z.begin(), z.end(), record);
    if (it == z.end()) {
        index_.missing = record;
        return -1;
    }
    index_.current = static_cast<std::size_t>(it - z.begin());
    return static_cast<long>(index_.current);
}

void tShowWindow::Paint(DC& dc, PaintInfo& ps) {
    // The header of the column the list is sorted by shows the direction; asked here, so
    // that it shows what the list shows whoever changed the settings.
    showSortMarks();
    const Geometry& g = geometry_;
    // The header band stays on screen while the rows scroll beneath it: the rules are
    // drawn at the top of the visible area, and rows scrolled above it are not drawn.
    const long topRow = Scroller ? Scroller->YPos : 0;
    const int offset = static_cast<int>(topRow * g.row);
    dc.SetBkMode(TRANSPARENT);
    dc.MoveTo(0, offset + g.header - 2);
    dc.LineTo(Bildschirmdrittel_3, offset + g.header - 2);
    dc.MoveTo(0, offset + g.header);
    dc.LineTo(Bildschirmdrittel_3, offset + g.header);
    const int rulesEnd = g.rowTop(catalogue.flag.datensatzzahl);
    dc.MoveTo(Bildschirmdrittel_1, offset);
    dc.LineTo(Bildschirmdrittel_1, rulesEnd);
    dc.MoveTo(Bildschirmdrittel_2, offset);
    dc.LineTo(Bildschirmdrittel_2, rulesEnd);

    // Only the rows inside the area to repaint; the picture is the same as drawing all.
    const std::vector<plitrec>& z = rows();
    long first = std::max<long>(topRow, g.rowAt(ps.rcPaint.top));
    const long last = std::min<long>(g.rowAt(ps.rcPaint.bottom), static_cast<long>(z.size()) - 1);
    if (first < 0) first = 0;
    for (long k = first; k <= last; ++k) {
        const plitrec p = z[static_cast<std::size_t>(k)];
        const int y = g.rowTop(k);
        const Rect t{2, y, Bildschirmdrittel_1, y + g.row};
        const Rect n{Bildschirmdrittel_1, y, Bildschirmdrittel_2, y + g.row};
        const Rect v{Bildschirmdrittel_2, y, Bildschirmdrittel_3, y + g.row};
        dc.ExtTextOut(2, y, ETO_CLIPPED, &t, model::text(p->Titel));
        dc.ExtTextOut(Bildschirmdrittel_1 + 10, y, ETO_CLIPPED, &n, model::text(p->Name));
        dc.ExtTextOut(Bildschirmdrittel_2 + 10, y, ETO_CLIPPED, &v, model::text(p->Verlag));
        if (p == catalogue.flag.pAktiver_Datensatz)
            dc.InvertRect(Rect{1, y, Bildschirmdrittel_3, y + g.row});
    }
}

long tShowWindow::visibleRows() const {
    const Rect client = GetClientRect();
    return std::max<long>(1, geometry_.rowAt(client.bottom));
}

void tShowWindow::scrollIntoView(model::plitrec record) {
    if (!Scroller || record == nullptr) return;
    const long k = rowOf(record);
    if (k < 0) return;  // not among the rows shown (a new record while hits are shown)
    const long page = visibleRows();
    if (k < Scroller->YPos)
        Scroller->ScrollTo(Scroller->XPos, k);
    else if (k >= Scroller->YPos + page)
        Scroller->ScrollTo(Scroller->XPos, k - page + 1);
}

void tShowWindow::makeCurrent(long k) {
    const std::vector<plitrec>& z = rows();
    if (z.empty()) return;
    k = std::clamp<long>(k, 0, static_cast<long>(z.size()) - 1);
    catalogue.flag.pAktiver_Datensatz = z[static_cast<std::size_t>(k)];
    index_.current = static_cast<std::size_t>(k);
}

void tShowWindow::WMkeydown(const Message& msg) {
    const unsigned key = msg.wParam;
    if (key == ids::VK_UP || key == ids::VK_DOWN) {
        if (catalogue.flag.pAktiver_Datensatz == nullptr) return;
        moveByOne(key == ids::VK_DOWN);
    } else if (key == ids::VK_HOME || key == ids::VK_END || key == ids::VK_PRIOR ||
               key == ids::VK_NEXT) {
        moveFar(key);
    } else {
        return;  // every other key changes nothing
    }
    // The view follows the current record only as far as it must to keep it in sight.
    scrollIntoView(catalogue.flag.pAktiver_Datensatz);
    InvalidateRect(true);
}

void tShowWindow::moveByOne(bool down) {
    const plitrec selected = catalogue.flag.pAktiver_Datensatz;
    if (!catalogue.flag.suche_ein) {
        const bool alongNext = catalogue.flag.sortabwaerts == down;
        const plitrec neighbour = alongNext ? selected->next : selected->prev;
        if (neighbour != nullptr) catalogue.flag.pAktiver_Datensatz = neighbour;
        return;
    }
    // The row of the current record in the hit list; a record that is not among the
    // hits makes Up take the last hit and Down keep it.
    const std::vector<plitrec>& z = rows();
    const long k = rowOf(selected);
    if (down) {
        if (k >= 0) makeCurrent(k + 1);
    } else if (k < 0) {
        if (!z.empty()) catalogue.flag.pAktiver_Datensatz = z.back();
    } else if (k > 0) {
        makeCurrent(k - 1);
    }
}

void tShowWindow::moveFar(unsigned key) {
    // To the ends, or a screenful on; with Ctrl as without it. A record that is not
    // among the rows shown moves as from the top.
    const plitrec selected = catalogue.flag.pAktiver_Datensatz;
    const long last = static_cast<long>(rows().size()) - 1;
    const long k = selected != nullptr ? std::max(0L, rowOf(selected)) : 0;
    const long page = visibleRows();
    if (key == ids::VK_HOME) makeCurrent(0);
    if (key == ids::VK_END) makeCurrent(last);
    if (key == ids::VK_PRIOR) makeCurrent(k - page);
    if (key == ids::VK_NEXT) makeCurrent(k + page);
    // The view moves by the same screenful, so the current row keeps its place, but
    // not beyond the last screenful.
    if (Scroller && (key == ids::VK_PRIOR || key == ids::VK_NEXT)) {
        Scroller->ScrollBy(0, key == ids::VK_PRIOR ? -page : page);
        const long lastTop = std::max(0L, last + 1 - page);
        if (Scroller->YPos > lastTop) Scroller->ScrollTo(Scroller->XPos, lastTop);
    }
}

void tShowWindow::wmchar(const Message& msg) {
    const char c = static_cast<char>(msg.wParam);
    if (static_cast<unsigned char>(c) < 0x20) return;
    // A pause of a second starts a new word; until then the letters add up.
    if (msg.time == 0 || msg.time - typedAt_ > typeAheadPause) typed_.clear();
    typedAt_ = msg.time;
    typed_ += c;
    // The same letter again and again goes from book to book among those it begins.
    if (typed_.find_first_not_of(c) == std::string::npos) typed_.resize(1);
    const std::vector<plitrec>& z = rows();
    if (z.empty()) return;
    const std::string wanted = search::foldedText(typed_);
    const long n = static_cast<long>(z.size());
    const long current =
        catalogue.flag.pAktiver_Datensatz ? rowOf(catalogue.flag.pAktiver_Datensatz) : -1;
    // The first letter looks from the next row on, so that typing it again goes on to
    // the next book; more letters look from the current row, which may still fit.
    const long start = typed_.size() == 1 ? current + 1 : std::max(0L, current);
    // Each key is folded into a buffer of its own as far as needed, the next ones fetched
    // ahead: a letter that no book begins with reads every key of a million books.
    const model::Sortkriterium kriterium = catalogue.flag.sortkriterium;
    char key[2 * std::tuple_size_v<model::Titelarray>];
    constexpr long ahead = 16;
    for (long i = 0; i < n; ++i) {
        const long k = (start + i) % n;
        if (i + ahead < n)
            __builtin_prefetch(
                search::sortKey(*z[static_cast<std::size_t>((k + ahead) % n)], kriterium).data());
        const plitrec p = z[static_cast<std::size_t>(k)];
        const model::Titelarray& field = search::sortKey(*p, kriterium);
        // Folded only as far as the letters typed reach.
        std::size_t length = 0;
        for (std::size_t j = 0; j < field.size() && field[j] != '\0' && length < wanted.size();
             ++j) {
            const search::Folding f = search::folding(field[j]);
            key[length++] = f.first;
            if (f.second != '\0') key[length++] = f.second;
        }
        if (length >= wanted.size() && std::memcmp(key, wanted.data(), wanted.size()) == 0) {
            makeCurrent(k);
            scrollIntoView(p);
            InvalidateRect(true);
            return;
        }
    }
}

void tShowWindow::wmlbuttondown(const Message& msg) {
    if (msg.y < geometry_.header) {
        // A column rule is dragged; the headers of the title and surname columns sort
        // by their key.
        const int x = listX(msg.x);
        if (const int rule = ruleAt(x); rule >= 0) {
            draggedRule_ = rule;
        } else if (x >= 0 && x < Bildschirmdrittel_1) {
            sortByColumn(model::Sortkriterium::Titel);
        } else if (x >= Bildschirmdrittel_1 && x < Bildschirmdrittel_2) {
            sortByColumn(model::Sortkriterium::Name);
        }
        return;
    }
    const long index = GetScrollPos(SB_VERT) + geometry_.rowAt(msg.y);
    if (index >= static_cast<long>(catalogue.flag.datensatzzahl)) return;
    // A row without a record (beyond the last hit) keeps the current record.
    const std::vector<plitrec>& z = rows();
    if (index >= 0 && static_cast<std::size_t>(index) < z.size()) {
        catalogue.flag.pAktiver_Datensatz = z[static_cast<std::size_t>(index)];
        index_.current = static_cast<std::size_t>(index);
    }
    InvalidateRect(true);
}

void tShowWindow::speichern() {
    if (!catalogue.flag.filesavedas) {
        speichern_unter();
        return;
    }
    if (!mayOverwrite()) return;
    bool backupMissed = false;
    const std::int16_t code =
        storage::Datei_Speichern(catalogue, catalogue.file, *pPasswort, &backupMissed);
    if (code != 0) {
        Fehlerausgabe(this, code);
        return;
    }
    fileStamp = storage::stampOf(catalogue.file);
    catalogue.flag.filesaved = true;
    if (backupMissed && !toldBackupMissed) {
        toldBackupMissed = true;
        MessageBox(this,
                   cp("Der Katalog ist gespeichert, aber die Sicherungskopie \"" +
                      storage::backupName(catalogue.file) +
                      "\" konnte nicht angelegt werden. Sie enthält nicht die vorige "
                      "Fassung des Katalogs."),
                   "Achtung", MB_OK);
    }
}

bool tShowWindow::mayOverwrite() {
    const storage::FileStamp now = storage::stampOf(catalogue.file);
    // A file that is gone is reported by the save itself.
    if (!now.exists || !fileStamp.exists || now == fileStamp) return true;
    // No keeps both: the file stays as the other one wrote it, and the changes made
    // here stay unsaved, to be kept under another name.
    return MessageBox(this,
                      cp("Die Datei wurde seit dem Öffnen oder letzten Speichern von anderer "
                         "Seite geändert. Trotzdem überschreiben ?\n\nBei Nein bleibt die Datei "
                         "unverändert, und Ihre Änderungen bleiben erhalten, etwa für "
                         "\"Speichern unter\"."),
                      "Achtung", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void tShowWindow::speichern_unter() {
    // A catalogue with a file starts at it; a new one ("Noname.lit") in the folder of
    // the catalogue opened or saved last.
    std::string name = catalogue.flag.filesavedas ? catalogue.file : inLastFolder(catalogue.file);
    TFileDialog fileDialog(this, FileDialogKind::Save, name);
    if (fileDialog.Execute() != ids::id_Ok) return;
    // The password is typed into a copy: only a save that completes gives the catalogue
    // its new password. A failed one (the name exists, the disk is full) must not leave
    // the next Save writing a password the user never saw confirmed.
    const PasswordBuffer fresh = newPasswordBuffer(*pPasswort);
    if (Application->ExecDialog(std::make_unique<tzugangsdlg>(this, fresh.get(), Eingabe)) !=
        ids::id_Ok)
        return;
    // The memos first, so that the new file never names memos that are not beside it;
    // they go again when the catalogue cannot be saved.
    const memo::MemoCarry memoPlan = memo::planCarry(memos, name);
    if (!memoPlan.clashes.empty()) {
        MessageBox(this,
                   cp("Im Memoverzeichnis \"" + memoPlan.to +
                      "\" beim neuen Katalog liegen schon andere Memos mit denselben "
                      "Nummern. Der Katalog wurde nicht gespeichert: Bitte wählen Sie einen "
                      "anderen Ordner oder unter \"Optionen\" ein eigenes Memoverzeichnis."),
                   "Speichern unter", MB_OK);
        return;
    }
    memo::MadeFiles madeMemos(memoPlan.to);
    if (const std::int16_t code = memo::carry(memoPlan, madeMemos); code != 0) {
        MessageBox(this,
                   cp("Die Memos konnten nicht nach \"" + memoPlan.to + "\" kopiert werden (" +
                      storage::Fehlerauswertung(code) + "). Der Katalog wurde nicht gespeichert."),
                   "Speichern unter", MB_OK);
        return;
    }
    const std::int16_t code = storage::Datei_Speichern_unter(catalogue, name, *fresh);
    if (code != 0) {
        Fehlerausgabe(this, code);
        return;
    }
    madeMemos.keep();
    *pPasswort = *fresh;
    // The catalogue is the new file from now on: its lock goes with it.
    auto newLock = std::make_unique<storage::CatalogueLock>();
    if (newLock->tryLock(name) == storage::CatalogueLock::Result::taken)
        catalogueLock = std::move(newLock);
    else
        catalogueLock.reset();
    fileStamp = storage::stampOf(name);
    catalogue.file = name;
    SetCaption(catalogue.file);
    catalogue.flag.filesavedas = true;
    catalogue.flag.filesaved = true;
    memos.forgetMemoFolder();
    rememberRecent(menuh, catalogue.file);
}

void tShowWindow::suchen() {
    if (Application->ExecDialog(std::make_unique<search::tSuchenDlg>(this, catalogue)) !=
        ids::id_Ok)
        return;
    if (catalogue.sanfang == nullptr) {
        MessageBox(this, cp("Keine passenden Datensätze gefunden"), "Suche", MB_OK);
        return;
    }
    catalogue.flag.pAktiver_Datensatz = catalogue.sanfang->pElement;
    catalogue.flag.suche_ein = true;
    InvalidateRect(true);
    menue(menuh, sucheein);
    Scroller->SetRange(0, hitCount(catalogue));
    // Another list is shown now: it starts at its top, or its first rows would stay
    // scrolled out of sight.
    Scroller->ScrollTo(0, 0);
}

void tShowWindow::alle_anzeigen() {
    menue(menuh, sucheaus);
    catalogue.flag.suche_ein = false;
    catalogue.releaseHits();
    // The filter ends with the hits it showed.
    SetFilterText("");
    filter_.reset();
    Scroller->SetRange(0, catalogue.flag.datensatzzahl);
    // The current record stays where the user sees it.
    scrollIntoView(catalogue.flag.pAktiver_Datensatz);
    InvalidateRect(true);
}

bool tShowWindow::CanClose() {
    // A sort that still runs is waited for: the catalogue closes, or is saved, sorted.
    background_->finish();
    bool allowed = true;
    if (catalogue.flag.Fileopen && !catalogue.flag.filesaved) {
        const int answer = MessageBox(this, cp("Änderungen abspeichern ?"), "Beenden ? ",
                                      MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL) {
            allowed = false;
        } else if (answer == IDYES) {
            if (catalogue.flag.filesavedas)
                speichern();
            else
                speichern_unter();
            // A save that was cancelled or failed keeps the window and its changes.
            allowed = catalogue.flag.filesaved;
        }
    }
    if (allowed) {
        forgetSteps();
        menue(menuh, keinfile_offen);
        catalogue.releaseRecords();
        catalogue.releaseHits();
        // The records are gone: the current record must not point at one of them.
        catalogue.flag.pAktiver_Datensatz = nullptr;
        pPasswort.reset();
        catalogueLock.reset();  // the catalogue is closed: others may have it
        catalogue.flag.Fileopen = false;
    }
    return allowed;
}

void tShowWindow::error() {
    MessageBox(this, "Kein Speicher ", "", MB_ICONHAND);
}

}  // namespace ui
