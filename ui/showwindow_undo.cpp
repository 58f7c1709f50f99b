// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo in the catalogue window: what every step shares. The steps themselves
// are made by the commands they take back (create, change, delete, sort).

#include <new>
#include <string>
#include <utility>

#include "model/cp1252.h"
#include "resources/ids.h"
#include "ui/menue.h"
#include "ui/showwindow.h"

namespace ui {

using namespace platform;

namespace {

// A menu text shows '&' as it stands only when doubled.
std::string menuText(std::string_view label, const Text& step) {
    std::string t(label);
    if (step.empty()) return t;
    t += ": ";
    for (char c : model::cp1252ToUtf8(step)) {
        if (c == '&') t += '&';
        t += c;
    }
    return t;
}

void showItem(HMENU menu, int id, std::string_view label, bool possible, const Text& step) {
    SetMenuItemText(menu, id, menuText(label, possible ? step : Text()));
    EnableMenuItem(menu, id, possible ? MF_ENABLED : MF_GRAYED);
}

}  // namespace

bool tShowWindow::beginStep() {
    // A change that no step takes back: no state of the steps is the saved one.
    if (catalogue.changeCount != stepsSawChanges_) steps_.resetClean();
    stepsSawChanges_ = catalogue.changeCount;
    const bool hold = catalogue.recordsVersion == stepsSawRecords_;
    if (!hold) {
        steps_.clear();
        steps_.resetClean();
        stepsSawRecords_ = catalogue.recordsVersion;
    }
    // Saved (or not changed since it was opened): this is the state on disk.
    if (catalogue.flag.filesaved) steps_.setClean();
    if (!hold) showSteps();
    return hold;
}

void tShowWindow::endStep(Text name, std::function<void()> undo, std::function<void()> redo,
                          bool marksChanged, std::size_t bytes) {
    try {
        steps_.push(std::move(name), std::move(undo), std::move(redo), marksChanged, bytes);
    } catch (const std::bad_alloc&) {
        // Done, but not kept: nothing before it can be undone either.
        steps_.clear();
        steps_.resetClean();
    }
    stepDone();
}

void tShowWindow::stepDone() {
    stepsSawRecords_ = catalogue.recordsVersion;
    // Back at what was saved, or apart from it only by a new order (which never asks to
    // be saved), the catalogue is as on disk; anywhere else it is changed.
    if (steps_.atCleanContent())
        catalogue.flag.filesaved = true;
    else if (catalogue.flag.filesaved)
        catalogue.markChanged();
    stepsSawChanges_ = catalogue.changeCount;
    showSteps();
}

void tShowWindow::showSteps() {
    showItem(menuh, ids::cm_rueckgaengig, "&Rückgängig", steps_.canUndo(), steps_.undoText());
    showItem(menuh, ids::cm_wiederholen, "&Wiederholen", steps_.canRedo(), steps_.redoText());
    DrawMenuBar(menuh);
}

void tShowWindow::afterStep(model::plitrec current, std::uint32_t countBefore) {
    const std::uint32_t count = catalogue.flag.datensatzzahl;
    if (countBefore > 0 && count == 0) menue(menuh, keinDatensatz_angelegt);
    if (countBefore == 0 && count > 0) {
        menue(menuh, datensatz_angelegt);
        // While the hit list is shown, search and sort wait for the whole list.
        if (catalogue.flag.suche_ein) menue(menuh, sucheein);
    }
    catalogue.flag.pAktiver_Datensatz = current != nullptr ? current : catalogue.anfang;
    Scroller->SetRange(0, static_cast<long>(rows().size()));
    scrollIntoView(catalogue.flag.pAktiver_Datensatz);
    InvalidateRect(true);
}

void tShowWindow::rueckgaengig() {
    takeStep(true);
}

void tShowWindow::wiederholen() {
    takeStep(false);
}

void tShowWindow::takeStep(bool back) {
    if (!beginStep() || !(back ? steps_.canUndo() : steps_.canRedo())) return;
    try {
        if (back)
            steps_.undo();
        else
            steps_.redo();
    } catch (const std::bad_alloc&) {
        // The step has changed nothing and stays to be tried again.
        error();
    }
    stepDone();
}

void tShowWindow::forgetSteps() {
    steps_.clear();
    steps_.resetClean();
    stepsSawRecords_ = catalogue.recordsVersion;
    showSteps();
}

}  // namespace ui
