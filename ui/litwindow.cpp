// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/litwindow.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "model/cp1252.h"
#include "resources/ids.h"
#include "search/suchen.h"
#include "storage/catalogue_file.h"
#include "storage/password.h"
#include "storage/sharing.h"
#include "ui/fehlerausgabe.h"
#include "ui/menue.h"
#include "ui/recent.h"
#include "ui/text.h"
#include "ui/zugang.h"

namespace ui {

using namespace platform;

namespace {

// Who has the catalogue open, as far as the lock file tells.
std::string lockedQuestion(const storage::LockHolder& holder) {
    if (holder.user.empty() && holder.host.empty())
        return cp("Die Datei wird bereits in einem anderen Quillora bearbeitet. Trotzdem öffnen ?");
    std::string t = cp("Die Datei wird bereits von ") +
                    displayable(holder.user.empty() ? "?" : holder.user) + cp(" auf dem Rechner ") +
                    displayable(holder.host.empty() ? "?" : holder.host) + cp(" bearbeitet");
    if (!holder.since.empty()) t += cp(" (seit ") + displayable(holder.since) + ")";
    return t + cp(". Trotzdem öffnen ?");
}

// A lock file that another user of the folder may have put there is never written.
std::string unusableLockQuestion(const std::string& Datei) {
    return cp("Die Datei kann nicht gesperrt werden: an der Stelle der Sperrdatei ") +
           displayable(storage::lockPath(Datei)) +
           cp(" liegt ein Verweis, ein Ordner oder eine fremde Datei, die Quillora nicht "
              "beschreibt. Wer den Katalog zugleich öffnet, wird nicht gewarnt. Trotzdem "
              "öffnen ?");
}

}  // namespace

tlitwindow::tlitwindow(std::string_view Titel, std::unique_ptr<platform::Menu> menu)
    : TMDIWindow(Titel, std::move(menu)) {
    ChildMenuPos = poswindowmenu;
    menue(TMDIWindow::menu(), keinfile_offen);
    Attr.Style |= WS_MAXIMIZE;
    Attr.X = 0;
    Attr.Y = 0;
    onCommand(ids::cm_MDIFileNew, [this] { mdifilenew(); });
    onCommand(ids::cm_MDIFileOpen, [this] { mdifileopen(); });
    onCommand(ids::cm_info, [this] { info(); });
    onCommand(ids::cm_beenden, [this] { beenden(); });
    for (int id : {ids::cm_zuletzt_1, ids::cm_zuletzt_2, ids::cm_zuletzt_3, ids::cm_zuletzt_4})
        onCommand(id, [this, id] { zuletzt(id); });
    showRecent(TMDIWindow::menu());
}

void tlitwindow::showCatalogue(const tDateiUebergaberec& rec) {
    auto* window = new tShowWindow(this, catalogue, memos, rec);
    ShowWindow = static_cast<tShowWindow*>(Application->MakeWindow(window));
    if (ShowWindow == nullptr) {
        // The platform has reported it and released the window with its password.
        menue(menu(), keinfile_offen);
        catalogue.releaseHits();
        catalogue.releaseRecords();
        catalogue.flag.Fileopen = false;
    }
}

void tlitwindow::mdifilenew() {
    tDateiUebergaberec rec;
    rec.Passwortzgr = new model::Titelarray{};
    storage::passwort_verschluesseln(rec.Passwortzgr);
    rec.Datei = "Noname.lit";
    rec.MenueHandle = menu();
    catalogue.memodir.fill('\0');
    memos.setCatalogueFile({});
    catalogue.flag.sortkriterium = 1;
    catalogue.flag.sortabwaerts = true;
    catalogue.flag.datensatzzahl = 0;
    catalogue.flag.pAktiver_Datensatz = nullptr;
    catalogue.flag.filesavedas = false;
    catalogue.flag.filesaved = true;
    catalogue.flag.MaxMemoZahl = 0;
    catalogue.flag.suche_ein = false;
    menue(menu(), keinDatensatz_angelegt);
    showCatalogue(rec);
}

void tlitwindow::mdifileopen() {
    std::string Datei = "*.lit";
    TFileDialog fileDialog(this, FileDialogKind::Open, Datei);
    if (fileDialog.Execute() != ids::id_Ok) return;
    openFile(Datei);
}

void tlitwindow::zuletzt(int command) {
    const std::string Datei = recentFile(command);
    if (Datei.empty()) return;
    std::error_code ec;
    const bool gone = !std::filesystem::exists(Datei, ec) && !ec;
    if (gone) {
        MessageBox(this,
                   cp("Die Datei ") + displayable(Datei) +
                       cp(" gibt es nicht mehr. Sie wird aus der Liste der zuletzt geöffneten "
                          "Kataloge entfernt."),
                   "Information", MB_OK);
        forgetRecent(menu(), Datei);
        return;
    }
    openFile(Datei);
}

void tlitwindow::openFile(const std::string& Datei) {
    tDateiUebergaberec rec;
    rec.Passwortzgr = new model::Titelarray{};
    rec.Datei = Datei;
    auto stop = [&rec] { releasePassword(rec.Passwortzgr); };

    // Taken before anything is read, and given up again on every way out but a window.
    auto catalogueLock = std::make_unique<storage::CatalogueLock>();
    storage::LockHolder holder;
    const storage::CatalogueLock::Result locked = catalogueLock->tryLock(rec.Datei, &holder);
    if (locked == storage::CatalogueLock::Result::heldByOther ||
        locked == storage::CatalogueLock::Result::unusable) {
        const std::string question = locked == storage::CatalogueLock::Result::heldByOther
                                         ? lockedQuestion(holder)
                                         : unusableLockQuestion(rec.Datei);
        if (MessageBox(this, question, "Achtung", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) !=
            IDYES)
            return stop();
        catalogueLock.reset();  // opened all the same, without the lock
    }
    // Before reading: a change made while loading counts as a change on disk.
    const storage::FileStamp fileStamp = storage::stampOf(rec.Datei);

    model::Titelarray loaded{};
    std::int16_t code = storage::Passwortlesen(catalogue, rec.Datei, loaded);
    if (code != 0) {
        Fehlerausgabe(this, code);
        return stop();
    }
    *rec.Passwortzgr = loaded;
    auto dlg = std::make_unique<tzugangsdlg>(this, rec.Passwortzgr, Vergleich);
    if (Application->ExecDialog(std::move(dlg)) != ids::id_Ok) return stop();

    code = storage::datei_oeffnen(catalogue, rec.Datei);
    if (code != 0) {
        Fehlerausgabe(this, code);
        catalogue.releaseRecords();
        return stop();
    }
    // Its memo folder is looked for beside it.
    memos.setCatalogueFile(rec.Datei);

    const SystemDate today = GetSystemDate();
    model::Namearray name{};
    model::Titelarray titel{};
    search::suchdiskriptorarray disk;
    search::Suchen(catalogue, name, titel, disk,
                   search::dayNumber(today.year, today.month, today.day), search::overdue);

    catalogue.flag.suche_ein = false;
    menue(menu(), keinDatensatz_angelegt);
    menue(menu(), datensatz_angelegt);
    if (catalogue.sanfang != nullptr &&
        MessageBox(this,
                   cp("Es wurden Datensätze mit überschrittenem Abgebedatum gefunden - "
                      "anzeigen?"),
                   "Achtung", MB_YESNO) == IDYES) {
        catalogue.flag.suche_ein = true;
        menue(menu(), sucheein);
    }

    rec.MenueHandle = menu();
    showCatalogue(rec);
    if (ShowWindow == nullptr) return;
    ShowWindow->catalogueLock = std::move(catalogueLock);
    ShowWindow->fileStamp = fileStamp;
    catalogue.flag.pAktiver_Datensatz = catalogue.anfang;
    catalogue.flag.filesavedas = true;
    catalogue.flag.filesaved = true;
    rememberRecent(menu(), rec.Datei);
}

void tlitwindow::info() {
    Application->ExecDialog(std::make_unique<tInfoDlg>(this));
}

void tlitwindow::beenden() {
    CloseWindow();
}

}  // namespace ui
