// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/litwindow.h"

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "messages/fehlerausgabe.h"
#include "model/cp1252.h"
#include "resources/ids.h"
#include "search/suchen.h"
#include "storage/catalogue_file.h"
#include "storage/password.h"
#include "storage/sharing.h"
#include "ui/menue.h"
#include "ui/recent.h"
#include "ui/text.h"
#include "ui/zugang.h"

namespace ui {

using namespace platform;

namespace {

// Who has the catalogue open, as far as the lock file tells.
std::string lockedQuestion(const storage::LockHolder& holder) {
    // With neither name known, the sentence about user and computer would say nothing, so a
    // general question takes its place.
    if (holder.user.empty() && holder.host.empty())
        return cp("Die Datei wird bereits in einem anderen Quillora bearbeitet. Trotzdem öffnen ?");
    // If just one of the two is missing, a question mark stands for it: user "anna" without a host
    // gives "von anna auf dem Rechner ? bearbeitet".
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

// The first catalogue file among paths, known by its ending in any case; nullptr when
// there is none.
const std::string* catalogueFileAmong(const std::vector<std::string>& paths) {
    for (const std::string& p : paths) {
        // This keeps the substr below within the text and passes over a path that is nothing but
        // the ending. "A.LIT" has five characters and counts, since its ending is compared in
        // small letters.
        if (p.size() <= 4) continue;
        std::string ending = p.substr(p.size() - 4);
        // tolower is undefined for negative values, which a plain char can have for bytes above
        // 127; hence the detour through unsigned char.
        for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ending == ".lit") return &p;
    }
    return nullptr;
}

}  // namespace

// The menu is first put into its state without a catalogue, then the commands are bound, and last
// the recent files are entered in it.
tlitwindow::tlitwindow(std::string_view Titel, std::unique_ptr<platform::Menu> menu)
    : TMDIWindow(Titel, std::move(menu)) {
    menue(TMDIWindow::menu(), keinfile_offen);
    Attr.Style |= WS_MAXIMIZE;
    Attr.X = 0;
    Attr.Y = 0;
    onCommand(ids::cm_MDIFileNew, [this] { mdifilenew(); });
    onCommand(ids::cm_MDIFileOpen, [this] { mdifileopen(); });
    onCommand(ids::cm_importieren, [this] { importieren(); });
    onCommand(ids::cm_info, [this] { info(); });
    // Printer and paper for the rest of the run, also before a catalogue is open.
    onCommand(ids::cm_drucker_einrichten, [this] { platform::PrinterSetupDialog(this); });
    onCommand(ids::cm_beenden, [this] { beenden(); });
    // id is captured by value, because the handler runs long after the loop variable is gone;
    // zuletzt gets it to find the file of that entry.
    for (int id : {ids::cm_zuletzt_1, ids::cm_zuletzt_2, ids::cm_zuletzt_3, ids::cm_zuletzt_4})
        onCommand(id, [this, id] { zuletzt(id); });
    showRecent(TMDIWindow::menu());
}

// Takes over rec with its password buffer. Callers learn of a failure from ShowWindow, which is
// then nullptr.
void tlitwindow::showCatalogue(tDateiUebergaberec rec) {
    ShowWindow = static_cast<tShowWindow*>(Application->MakeWindow(
        std::make_unique<tShowWindow>(this, catalogue, memos, std::move(rec))));
    // Without a window nobody would look after the loaded records, so the frame goes back to its
    // state without a catalogue. With Fileopen false, acceptsFiles can take a dropped file again.
    if (ShowWindow == nullptr) {
        // The platform has reported it and released the window with its password.
        menue(menu(), keinfile_offen);
        catalogue.releaseHits();
        catalogue.releaseRecords();
        catalogue.flag.Fileopen = false;
    }
}

// The frame has one catalogue object for all files, so the settings an earlier catalogue may have
// left in it are reset one by one before the window is made. A new setting kept per catalogue has
// to be reset here too.
void tlitwindow::mdifilenew() {
    tDateiUebergaberec rec;
    rec.Passwortzgr = newPasswordBuffer();
    storage::passwort_verschluesseln(rec.Passwortzgr.get());
    rec.Datei = "Noname.lit";
    rec.MenueHandle = menu();
    catalogue.memodir.fill('\0');
    catalogue.flag.sortkriterium = model::Sortkriterium::Titel;
    catalogue.flag.sortabwaerts = true;
    catalogue.flag.datensatzzahl = 0;
    catalogue.flag.pAktiver_Datensatz = nullptr;
    // "Noname.lit" is only a provisional name, so the catalogue does not count as stored under a
    // name yet, in contrast to openFile. There is nothing to save either, hence filesaved is true.
    catalogue.flag.filesavedas = false;
    catalogue.flag.filesaved = true;
    catalogue.flag.MaxMemoZahl = 0;
    catalogue.flag.suche_ein = false;
    menue(menu(), keinDatensatz_angelegt);
    showCatalogue(std::move(rec));
}

void tlitwindow::mdifileopen() {
    // In the folder of the catalogue opened or saved last.
    std::string Datei = inLastFolder("*.lit");
    // Datei goes in as the pattern with its folder and holds the chosen file after id_Ok.
    TFileDialog fileDialog(this, FileDialogKind::Open, Datei);
    if (fileDialog.Execute() != ids::id_Ok) return;
    openFile(Datei);
}

void tlitwindow::zuletzt(int command) {
    const std::string Datei = recentFile(command);
    if (Datei.empty()) return;
    std::error_code ec;
    // exists() also answers false when it could not find out, and then sets ec. Only a file that
    // is certainly missing leaves the list; in the other case openFile goes on and meets the error
    // itself.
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

// The one way to open a catalogue, shared by the file dialog, the recent list, dropped files and
// the command line. The order is lock, file stamp, password, records, window. The lock stays in a
// local pointer until the window exists, so each early return gives it up.
void tlitwindow::openFile(const std::string& Datei) {
    std::unique_ptr<storage::CatalogueLock> catalogueLock;
    if (!lockCatalogue(Datei, catalogueLock)) return;
    // Before reading: a change made while loading counts as a change on disk.
    const storage::FileStamp fileStamp = storage::stampOf(Datei);
    PasswordBuffer passwort = checkPassword(Datei);
    // The || matters: without the right password the records are not loaded at all.
    if (passwort == nullptr || !loadCatalogue(Datei)) return;
    offerOverdue();

    tDateiUebergaberec rec;
    rec.Passwortzgr = std::move(passwort);
    rec.Datei = Datei;
    rec.MenueHandle = menu();
    showCatalogue(std::move(rec));
    // showCatalogue has already released the records; the file is not entered in the recent list.
    if (ShowWindow == nullptr) return;
    // The pointer is empty if the user chose to open the file without a lock.
    ShowWindow->catalogueLock = std::move(catalogueLock);
    ShowWindow->fileStamp = fileStamp;
    // The first record becomes the active one.
    catalogue.flag.pAktiver_Datensatz = catalogue.anfang;
    catalogue.flag.filesavedas = true;
    catalogue.flag.filesaved = true;
    rememberRecent(menu(), Datei);
}

// True means that opening may go on, not that the lock is held. Only heldByOther and unusable lead
// to a question; after Ja the answer is true with lock empty, after Nein it is false.
bool tlitwindow::lockCatalogue(const std::string& Datei,
                               std::unique_ptr<storage::CatalogueLock>& lock) {
    lock = std::make_unique<storage::CatalogueLock>();
    storage::LockHolder holder;
    const storage::CatalogueLock::Result locked = lock->tryLock(Datei, &holder);
    if (locked != storage::CatalogueLock::Result::heldByOther &&
        locked != storage::CatalogueLock::Result::unusable)
        return true;
    lock.reset();  // opened all the same, if at all, without the lock
    const std::string question = locked == storage::CatalogueLock::Result::heldByOther
                                     ? lockedQuestion(holder)
                                     : unusableLockQuestion(Datei);
    // MB_DEFBUTTON2 makes Nein the default, so a hasty Enter does not open a catalogue that is in
    // use elsewhere.
    return MessageBox(this, question, "Achtung", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
           IDYES;
}

// Yields the password buffer for the window to keep, or nullptr if the password record cannot be
// read or the dialog ends with anything but id_Ok.
PasswordBuffer tlitwindow::checkPassword(const std::string& Datei) {
    storage::PasswordRecord stored;
    if (const std::int16_t code = storage::readPasswordRecord(Datei, stored); code != 0) {
        Fehlerausgabe(this, code);
        return nullptr;
    }
    PasswordBuffer passwort = newPasswordBuffer(stored.Passwort);
    // The copy in passwort is the one used from here on; the one in the record is wiped at once,
    // before the dialog can keep it in memory for long.
    storage::wipe(stored.Passwort);
    // The dialog gets a bare pointer into passwort, so the buffer must live until ExecDialog
    // returns; only then is it handed on.
    auto dlg = std::make_unique<tzugangsdlg>(this, passwort.get(), Vergleich);
    if (Application->ExecDialog(std::move(dlg)) != ids::id_Ok) return nullptr;
    // The settings of the password record count only for whoever knows the password.
    storage::takeSettings(catalogue, stored);
    return passwort;
}

bool tlitwindow::loadCatalogue(const std::string& Datei) {
    if (const std::int16_t code = storage::datei_oeffnen(catalogue, Datei); code != 0) {
        Fehlerausgabe(this, code);
        // Reading may have failed halfway, so records already in the list are released and no
        // partial catalogue is shown.
        catalogue.releaseRecords();
        return false;
    }
    // Its memo folder is looked for beside it.
    catalogue.file = Datei;
    catalogue.flag.filesavedas = true;
    return true;
}

// Runs after loading but before the window is made, so that the window already finds the hits and
// the search flag as the user decided.
void tlitwindow::offerOverdue() {
    const SystemDate today = GetSystemDate();
    search::findOverdue(catalogue, search::dayNumber(today.year, today.month, today.day));
    catalogue.flag.suche_ein = false;
    menue(menu(), keinDatensatz_angelegt);
    menue(menu(), datensatz_angelegt);
    // sanfang is the head of the hit list, and nullptr means nothing is overdue, so no question
    // appears. The search is switched on only after Ja; otherwise suche_ein keeps the false set
    // above.
    if (catalogue.sanfang != nullptr &&
        MessageBox(this,
                   cp("Es wurden Datensätze mit überschrittenem Abgebedatum gefunden - "
                      "anzeigen?"),
                   "Achtung", MB_YESNO) == IDYES) {
        catalogue.flag.suche_ein = true;
        menue(menu(), sucheein);
    }
}

// Files are taken only while no catalogue is open, and one .lit file among several is enough.
bool tlitwindow::acceptsFiles(const std::vector<std::string>& paths) {
    return !catalogue.flag.Fileopen && catalogueFileAmong(paths) != nullptr;
}

void tlitwindow::DropFiles(const std::vector<std::string>& paths) {
    if (!acceptsFiles(paths)) return;
    // acceptsFiles has just made sure that there is such a file, so the pointer is not null here.
    // It points into paths, hence the copy.
    const std::string Datei = *catalogueFileAmong(paths);
    openFile(Datei);
}

void tlitwindow::info() {
    Application->ExecDialog(std::make_unique<tInfoDlg>(this));
}

void tlitwindow::IdleAction() {
    TMDIWindow::IdleAction();
    if (ShowWindow == nullptr || !catalogue.flag.Fileopen) {
        // An empty list clears the fields, so nothing of a closed catalogue stays in the status
        // bar.
        SetStatusFields({});
        return;
    }
    // The date is asked for anew each time, so a program left running past midnight counts with
    // the new day.
    const SystemDate today = GetSystemDate();
    SetStatusFields(status_.texts(catalogue, ShowWindow->rowCount(),
                                  search::dayNumber(today.year, today.month, today.day)));
}

void tlitwindow::beenden() {
    CloseWindow();
}

}  // namespace ui
