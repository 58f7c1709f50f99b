// SPDX-License-Identifier: GPL-3.0-or-later
// The record commands of the catalogue window: create, change and delete.

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "resources/ids.h"
#include "ui/litdlg.h"
#include "ui/menue.h"
#include "ui/showwindow.h"
#include "ui/text.h"

namespace ui {

using model::plitrec;
using model::psuchrec;
using namespace platform;

namespace {

// Deleting a record has always set the horizontal scroll range to 20 columns (where
// creating one leaves it at 0); kept, so that the window scrolls as it always has.
constexpr int columnsAfterDelete = 20;

// Releases every hit node that points at the record, so that none is left pointing at
// it once it is gone.
void removeHit(model::Catalogue& catalogue, plitrec r) {
    psuchrec before = nullptr;
    psuchrec h = catalogue.sanfang;
    while (h != nullptr) {
        const psuchrec following = h->next;
        if (h->pElement == r) {
            if (before == nullptr)
                catalogue.sanfang = following;
            else
                before->next = following;
            catalogue.releaseHit(h);
        } else {
            before = h;
        }
        h = following;
    }
}

// Where a record stood among the hits: the hits in front of it and after it (nil at
// the ends), if it was one at all.
struct HitPlace {
    bool found = false;
    plitrec before = nullptr;
    plitrec after = nullptr;
};

HitPlace hitPlace(const model::Catalogue& catalogue, plitrec r) {
    plitrec previous = nullptr;
    for (psuchrec h = catalogue.sanfang; h != nullptr; h = h->next) {
        if (h->pElement == r) return {true, previous, h->next ? h->next->pElement : nullptr};
        previous = h->pElement;
    }
    return {};
}

// Links node, for the record, among the hits at the record's place, as long as the hits
// around that place are the same: after a new search it is not put among hits it may not
// belong to. Answers whether it was linked.
bool linkHit(model::Catalogue& catalogue, plitrec r, const HitPlace& place, psuchrec node) {
    if (!place.found) return false;
    // An emptied hit list takes it back only while it is still the one shown.
    if (place.before == nullptr && place.after == nullptr && !catalogue.flag.suche_ein)
        return false;
    psuchrec previous = nullptr;  // the node it follows; nil: it is the first
    if (place.before != nullptr) {
        previous = catalogue.sanfang;
        while (previous != nullptr && previous->pElement != place.before) previous = previous->next;
        if (previous == nullptr) return false;
    }
    const psuchrec following = previous != nullptr ? previous->next : catalogue.sanfang;
    if ((following != nullptr ? following->pElement : nullptr) != place.after) return false;
    node->next = following;
    node->pElement = r;
    (previous != nullptr ? previous->next : catalogue.sanfang) = node;
    ++catalogue.listVersion;
    return true;
}

// Puts a record back among the hits at its place (see linkHit) with a node made before;
// a node it does not take goes back to the catalogue.
void restoreHit(model::Catalogue& catalogue, plitrec r, const HitPlace& place, psuchrec node) {
    if (!linkHit(catalogue, r, place, node)) catalogue.releaseHit(node);
}

// Takes the record out of the hit list and the record list; the caller keeps it.
void takeOut(model::Catalogue& catalogue, plitrec r) {
    removeHit(catalogue, r);
    catalogue.removeelement(r, false);
    if (catalogue.flag.datensatzzahl > 0) --catalogue.flag.datensatzzahl;
}

// Links the record in behind before (nil: at the head).
void putBack(model::Catalogue& catalogue, plitrec r, plitrec before) {
    catalogue.lsteinfuegen(before, before != nullptr ? before->next : catalogue.anfang, r);
}

// Everything of a record that the record dialog writes: all its texts. Its memo
// number stays with it, as its memo stays in its file.
void swapTexts(model::tlitrec& a, model::tlitrec& b) {
    std::swap(a.Titel, b.Titel);
    std::swap(a.Name, b.Name);
    std::swap(a.Vorname, b.Vorname);
    std::swap(a.Verlag, b.Verlag);
    std::swap(a.diskriptor, b.diskriptor);
    std::swap(a.ISBN, b.ISBN);
    std::swap(a.Abgdatum, b.Abgdatum);
    std::swap(a.signatur, b.signatur);
}

// What the Memo button of the record dialog may change outside the record's texts:
// the memo number handed out, the memo folder, and whether a memo was stored.
struct MemoWatch {
    std::uint16_t nummer = 0;
    std::uint16_t MaxMemoZahl = 0;
    model::Verlagarray memodir{};
    bool stored = false;

    MemoWatch(const model::Catalogue& catalogue, const model::tlitrec& r)
        : nummer(r.nummer), MaxMemoZahl(catalogue.flag.MaxMemoZahl), memodir(catalogue.memodir) {}
    void watch(tlitdlg& dlg) {
        dlg.memoStored = [this] { stored = true; };
    }
    // A memo stored, or a number or folder that went into the catalogue: no step takes
    // these back, so undoing the record's step cannot make the catalogue as saved.
    bool touched(const model::Catalogue& catalogue, const model::tlitrec& r) const {
        return stored || r.nummer != nummer || catalogue.flag.MaxMemoZahl != MaxMemoZahl ||
               catalogue.memodir != memodir;
    }
};

// The name of a record's step in the menu: the command and the book's title, and that
// its memo is not taken back when one was stored.
std::string stepName(std::string_view command, const model::tlitrec& r, bool memoStored) {
    std::string name = cp(command) + cp(" „") + std::string(model::text(r.Titel)) + cp("“");
    if (memoStored) name += cp(" (Memo bleibt gespeichert)");
    return name;
}

// A new book, while it is in the list or taken back out of it.
struct Creation {
    plitrec record = nullptr;
    std::unique_ptr<model::tlitrec> out;  // the book while its creation is undone
    plitrec before = nullptr;             // the book in front of it in the list
    plitrec previousCurrent = nullptr;    // the current book before it came
};

// A changed book and the texts it does not hold now, with its place among them.
struct Change {
    plitrec record = nullptr;
    model::tlitrec other;
    plitrec otherBefore = nullptr;
};

// A deleted book, kept while its deletion may be undone; it comes back with its memo
// number, and its memo file was never touched.
struct Deletion {
    plitrec record = nullptr;
    std::unique_ptr<model::tlitrec> out;  // the book while it is deleted
    plitrec before = nullptr;
    HitPlace hit;
};

}  // namespace

std::unique_ptr<model::tlitrec> tShowWindow::initlitrec() {
    // A new record starts with every text empty and no memo (the member defaults).
    std::unique_ptr<model::tlitrec> record(new (std::nothrow) model::tlitrec);
    if (record == nullptr) error();
    return record;
}

void tShowWindow::datensatz_anlegen() {
    std::unique_ptr<model::tlitrec> litrec = initlitrec();
    if (litrec == nullptr) return;
    if (catalogue.flag.datensatzzahl >= model::maxDatensatzZahl) {
        MessageBox(this, cp("Es können keine weiteren Datensätze angelegt werden"), "Information",
                   MB_ICONHAND);
        return;
    }
    beginStep();
    auto step = std::make_shared<Creation>();
    step->previousCurrent = catalogue.flag.pAktiver_Datensatz;
    MemoWatch memo(catalogue, *litrec);
    auto dlg = std::make_unique<tlitdlg>(this, catalogue, memos, litrec.get());
    memo.watch(*dlg);
    if (Application->ExecDialog(std::move(dlg)) != ids::id_Ok) {
        if (memo.touched(catalogue, *litrec)) steps_.resetClean();
        return;
    }
    // The dialog has linked the record into the list, which owns it from now on.
    const plitrec added = litrec.release();
    if (catalogue.flag.datensatzzahl == 0) {
        menue(menuh, datensatz_angelegt);
        // The hit list is still shown (emptied by deleting the last record): search and
        // sort stay offered only once the whole list is shown again.
        if (catalogue.flag.suche_ein) menue(menuh, sucheein);
        catalogue.markChanged();
    }
    // The new book is the one the user works on next, and is shown where it landed.
    catalogue.flag.pAktiver_Datensatz = added;
    ++catalogue.flag.datensatzzahl;
    Scroller->SetRange(0, catalogue.flag.datensatzzahl);
    scrollIntoView(added);
    InvalidateRect(true);

    step->record = added;
    step->before = added->prev;
    if (memo.touched(catalogue, *added)) steps_.resetClean();
    endStep(
        stepName("Anlegen", *added, memo.stored),
        [this, step] {
            const std::uint32_t countBefore = catalogue.flag.datensatzzahl;
            takeOut(catalogue, step->record);
            step->out.reset(step->record);
            afterStep(step->previousCurrent, countBefore);
        },
        [this, step] {
            const std::uint32_t countBefore = catalogue.flag.datensatzzahl;
            putBack(catalogue, step->record, step->before);
            (void)step->out.release();  // the list has it again
            ++catalogue.flag.datensatzzahl;
            afterStep(step->record, countBefore);
        },
        true);
}

void tShowWindow::datensatz_aendern() {
    const plitrec current = catalogue.flag.pAktiver_Datensatz;
    if (current == nullptr) return;
    beginStep();
    auto step = std::make_shared<Change>();
    step->record = current;
    step->other = *current;
    step->otherBefore = current->prev;
    MemoWatch memo(catalogue, *current);
    auto dlg = std::make_unique<tlitdlg>(this, catalogue, memos, current);
    memo.watch(*dlg);
    const bool ok = Application->ExecDialog(std::move(dlg)) == ids::id_Ok;
    if (memo.touched(catalogue, *current)) steps_.resetClean();
    if (!ok) return;
    catalogue.markChanged();
    // A new key may have moved it: it is shown where it went.
    scrollIntoView(catalogue.flag.pAktiver_Datensatz);
    InvalidateRect(true);

    // Undo and redo are the same exchange: the texts the book has for those it had,
    // and its place for the place it had with them.
    auto exchange = [this, step] {
        const plitrec r = step->record;
        const plitrec before = r->prev;
        catalogue.removeelement(r, false);
        swapTexts(*r, step->other);
        putBack(catalogue, r, step->otherBefore);
        step->otherBefore = before;
        afterStep(r, catalogue.flag.datensatzzahl);
    };
    endStep(stepName("Ändern", *current, memo.stored), exchange, exchange, true);
}

void tShowWindow::datensatz_loeschen() {
    const plitrec current = catalogue.flag.pAktiver_Datensatz;
    if (current == nullptr) return;
    const std::string question = cp("Wollen Sie den aktuellen Datensatz: '") +
                                 std::string(model::text(current->Titel)) +
                                 cp("' wirklich löschen ?");
    if (MessageBox(this, question, cp("Löschen"), MB_YESNO) != IDYES) return;

    beginStep();
    auto step = std::make_shared<Deletion>();
    step->record = current;
    step->before = current->prev;
    step->hit = hitPlace(catalogue, current);
    // The book is kept by its step, not released: undo brings it back.
    takeOut(catalogue, current);
    step->out.reset(current);
    Scroller->SetRange(columnsAfterDelete, catalogue.flag.datensatzzahl);
    if (catalogue.flag.datensatzzahl == 0) menue(menuh, keinDatensatz_angelegt);
    catalogue.flag.pAktiver_Datensatz = catalogue.anfang;
    InvalidateRect(true);
    catalogue.markChanged();

    endStep(
        stepName("Löschen", *current, false),
        [this, step] {
            // Whatever can fail is had before anything changes.
            const psuchrec node = catalogue.newHit(nullptr);
            const std::uint32_t countBefore = catalogue.flag.datensatzzahl;
            putBack(catalogue, step->record, step->before);
            (void)step->out.release();  // the list has it again
            restoreHit(catalogue, step->record, step->hit, node);
            ++catalogue.flag.datensatzzahl;
            afterStep(step->record, countBefore);
        },
        [this, step] {
            const std::uint32_t countBefore = catalogue.flag.datensatzzahl;
            step->hit = hitPlace(catalogue, step->record);
            takeOut(catalogue, step->record);
            step->out.reset(step->record);
            afterStep(catalogue.anfang, countBefore);
        },
        true);
}

}  // namespace ui
