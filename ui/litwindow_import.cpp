// SPDX-License-Identifier: GPL-3.0-or-later
// "Datei → Importieren…": a new catalogue from a table of books. The table is read and
// checked first and shown as it would be stored; then the new catalogue gets its name
// and password as Save As gives them, is saved at once and opens as a new catalogue
// does, so that nothing of the import exists only in memory.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "messages/fehlerausgabe.h"
#include "resources/ids.h"
#include "storage/catalogue_file.h"
#include "storage/password.h"
#include "storage/record_file.h"
#include "storage/sharing.h"
#include "tool/import.h"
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

// The table's name with the catalogue's ending, as the new catalogue's first name.
std::string catalogueNameFor(const std::string& table) {
    return std::filesystem::path(table).replace_extension(".lit").string();
}

}  // namespace

void tlitwindow::importieren() {
    std::string table = tablePatterns;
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
    if (Application->ExecDialog(std::make_unique<tImportDlg>(this, *plan, table)) != ids::id_Ok)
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
    catalogue.flag.sortkriterium = 1;
    catalogue.flag.sortabwaerts = true;
    catalogue.flag.MaxMemoZahl = plan->maxMemoZahl;
    for (auto& r : plan->records) catalogue.appendRecord(r.release());
    catalogue.flag.datensatzzahl = static_cast<std::uint32_t>(plan->records.size());
    plan->records.clear();
    memos.setCatalogueFile({});
    if (const std::int16_t code = storage::Datei_Speichern_unter(catalogue, Datei, *passwort);
        code != 0) {
        Fehlerausgabe(this, code);
        catalogue.reset();
        return;
    }
    memos.setCatalogueFile(Datei);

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
