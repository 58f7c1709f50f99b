// SPDX-License-Identifier: GPL-3.0-or-later
// "Datei → Importieren…": a new catalogue from a table of books. The table is read and
// checked first and shown as it would be stored; then the new catalogue gets its name
// and password as Save As gives them, is saved at once and opens as a new catalogue
// does, so that nothing of the import exists only in memory.

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "memo/memo_folder.h"
#include "memo/memodirdlg.h"
#include "messages/fehlerausgabe.h"
#include "resources/ids.h"
#include "storage/catalogue_file.h"
#include "storage/password.h"
#include "storage/record_file.h"
#include "storage/sharing.h"
#include "tool/import.h"
#include "tool/memo_text.h"
#include "tool/table_import.h"
#include "ui/litwindow.h"
#include "ui/menue.h"
#include "ui/recent.h"
#include "ui/tabledlg.h"
#include "ui/text.h"
#include "ui/zugang.h"

namespace ui {

using namespace platform;

namespace {

// The patterns the file dialog offers first; a table of another name is read all the
// same, as what its content shows.
constexpr const char tablePatterns[] = "*.csv *.tsv *.txt *.ods *.xlsx";

// The password asked a second time: the compare mode of the password dialog against
// the one just typed, under a caption of its own.
class tPasswortWiederholenDlg : public tzugangsdlg {
  public:
    tPasswortWiederholenDlg(TWindow* eltern, model::pTitelArray passwort)
        : tzugangsdlg(eltern, passwort, Vergleich) {}
    void SetupWindow() override {
        tzugangsdlg::SetupWindow();
        SetCaption(cp("Passwort wiederholen"));
    }
};

// The memo-folder prompt of the program for the memos that come with a table: it only
// asks; whether the folder may take them is for the import to say.
class tImportMemodirDlg : public TDialog {
  public:
    tImportMemodirDlg(TWindow* eltern, std::string& folder)
        : TDialog(eltern, "MEMODIR"), folder(folder) {}
    void SetupWindow() override {
        TDialog::SetupWindow();
        SendDlgItemMessage(ids::id_memodir, EM_LIMITTEXT, memo::maxMemoDirInput, 0);
        SetDlgItemText(ids::id_memodir, folder);
    }
    void Ok() override {
        char typed[memo::maxMemoDirInput + 1] = {};
        GetDlgItemText(ids::id_memodir, typed, sizeof typed);
        folder = typed;
        EndDlg(ids::id_Ok);
    }

  private:
    std::string& folder;  // Windows-1252, as the catalogue stores it
};

// The table's name with the catalogue's ending, as the new catalogue's first name.
std::string catalogueNameFor(const std::string& table) {
    return std::filesystem::path(table).replace_extension(".lit").string();
}

}  // namespace

bool tlitwindow::importMemos(const tool::ImportPlan& plan, std::optional<memo::MadeFiles>& made) {
    // A folder beside the new catalogue, unless the person names another.
    std::string stored = "Memos";
    for (;;) {
        if (Application->ExecDialog(std::make_unique<tImportMemodirDlg>(this, stored)) !=
            ids::id_Ok)
            return false;
        model::setText(catalogue.memodir, stored);
        memos.forgetMemoFolder();
        const std::string folder = memos.memoFolder();
        struct stat st {};
        const bool exists = !folder.empty() && ::stat(folder.c_str(), &st) == 0;
        std::string refused;
        if (folder.empty())
            refused = "Die Memos der Tabelle brauchen ein Verzeichnis.";
        else if (exists && !S_ISDIR(st.st_mode))
            refused = displayable(folder) + cp(" ist kein Verzeichnis.");
        else if (const std::string memoFile = exists ? memo::firstMemoFile(folder) : "";
                 !memoFile.empty())
            refused = cp("Das Verzeichnis ") + displayable(folder) +
                      cp(" enthält schon Memodateien (") + displayable(memoFile) +
                      cp("). Die Memos der Tabelle brauchen ein Verzeichnis für sich.");
        if (!refused.empty()) {
            MessageBox(this, refused, "Memo", MB_OK);
            continue;
        }
        made.emplace(folder);
        if (!exists) {
            if (const std::int16_t code = storage::makeDirectory(folder); code != 0) {
                Fehlerausgabe(this, code);
                continue;
            }
            made->folderMade();
            memos.forgetMemoFolder();
        }
        break;
    }
    for (const auto& [nummer, text] : plan.memos) {
        if (const std::int16_t code = tool::writeMemo(memos, nummer, text); code != 0) {
            Fehlerausgabe(this, code);
            return false;
        }
        made->memoMade(memos.memoPath(nummer));
    }
    return true;
}

void tlitwindow::importieren() {
    // In the folder of the catalogue opened or saved last, as Open starts.
    std::string table = inLastFolder(tablePatterns);
    TFileDialog tableDialog(this, FileDialogKind::Import, table);
    if (tableDialog.Execute() != ids::id_Ok) return;

    tool::ImportOptions options;
    options.currentYear = GetSystemDate().year;
    options.sampleRows = 5;
    // Memo numbers are given only to the memos that come with the table: numbers from
    // another catalogue would name memo files this one does not have.
    options.numberMemos = true;
    std::string failure;
    std::optional<tool::ImportPlan> plan = tool::planTable(table, options, failure);
    if (!plan) {
        MessageBox(this,
                   cp("Die Tabelle ") + displayable(table) + cp(" lässt sich nicht lesen: ") +
                       displayable(failure),
                   "FEHLER", MB_OK);
        return;
    }
    // The mapping typed in the dialog, which the plan's format then is.
    std::unique_ptr<tool::MappedImporter> map;
    if (Application->ExecDialog(std::make_unique<tImportDlg>(this, plan, table, options, map)) !=
        ids::id_Ok)
        return;

    std::string Datei = catalogueNameFor(table);
    TFileDialog nameDialog(this, FileDialogKind::Save, Datei);
    if (nameDialog.Execute() != ids::id_Ok) return;
    // As Save As: an existing file is never replaced. Asked before the password, so
    // that nobody types it twice for nothing.
    if (storage::datei_vorhanden(Datei)) {
        Fehlerausgabe(this, storage::fileExists);
        return;
    }
    PasswordBuffer passwort = newPasswordBuffer();
    storage::passwort_verschluesseln(passwort.get());
    if (Application->ExecDialog(std::make_unique<tzugangsdlg>(this, passwort.get(), Eingabe)) !=
            ids::id_Ok ||
        Application->ExecDialog(std::make_unique<tPasswortWiederholenDlg>(this, passwort.get())) !=
            ids::id_Ok)
        return;

    // The new catalogue as New starts one, with the table's records in its order: by
    // title, smallest key at the top, so the window lists them from the table's first
    // row down.
    catalogue.reset();
    catalogue.flag.sortkriterium = model::Sortkriterium::Titel;
    catalogue.flag.sortabwaerts = true;
    catalogue.flag.MaxMemoZahl = plan->maxMemoZahl;
    // The catalogue is made as Datei, and its memo folder is looked for beside it.
    catalogue.file = Datei;
    catalogue.flag.filesavedas = true;
    // The memos first, so that the catalogue never names memos that are not there;
    // whatever was made goes again when the import does not end with the catalogue.
    std::optional<memo::MadeFiles> made;
    if (!plan->memos.empty() && !importMemos(*plan, made)) {
        catalogue.reset();
        return;
    }
    for (auto& r : plan->records) catalogue.appendRecord(r.release());
    catalogue.flag.datensatzzahl = static_cast<std::uint32_t>(plan->records.size());
    plan->records.clear();
    if (const std::int16_t code = storage::Datei_Speichern_unter(catalogue, Datei, *passwort);
        code != 0) {
        Fehlerausgabe(this, code);
        catalogue.reset();
        return;
    }
    if (made) made->keep();

    tDateiUebergaberec rec;
    rec.Passwortzgr = std::move(passwort);
    rec.Datei = Datei;
    rec.MenueHandle = menu();
    menue(menu(), keinDatensatz_angelegt);
    if (catalogue.anfang != nullptr) menue(menu(), datensatz_angelegt);
    showCatalogue(std::move(rec));
    if (ShowWindow == nullptr) return;
    auto lock = std::make_unique<storage::CatalogueLock>();
    if (lock->tryLock(Datei) == storage::CatalogueLock::Result::taken)
        ShowWindow->catalogueLock = std::move(lock);
    ShowWindow->fileStamp = storage::stampOf(Datei);
    catalogue.flag.pAktiver_Datensatz = catalogue.anfang;
    catalogue.flag.filesavedas = true;
    catalogue.flag.filesaved = true;
    rememberRecent(menu(), Datei);
}

}  // namespace ui
