// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tabledlg.h"

#include <memory>
#include <string_view>
#include <utility>

#include "model/cp1252.h"
#include "resources/ids.h"
#include "tool/table_import.h"
#include "ui/text.h"

namespace ui {

namespace {

// Runs the export and import dialogs on objects the caller owns. The export dialog sets its
// buttons from the caller's choice and writes back to it on OK. The import dialog shows a finished
// plan as report and verdict through show(), and pruefen() makes a new plan from the typed
// mapping, swaps it in and shows it again. Text is put together in UTF-8 and converted to
// Windows-1252 just before it reaches a control or message box.
constexpr int kindButton(TableKind k) {
    return k == TableKind::csv   ? ids::id_exportcsv
           : k == TableKind::ods ? ids::id_exportods
                                 : ids::id_exportxlsx;
}

// A table of a million rows may warn on every one of them; the dialog shows enough
// to judge the table by, and says how many more there are.
constexpr std::size_t listedInDialog = 200;

// What Windows-1252 lacks, as the dialog can show it.
std::string forDialog(std::string utf8) {
    // This has to come before displayable(): a single character that Windows-1252 lacks makes it
    // turn every non-ASCII byte of the whole text into '?', so one arrow would cost the report its
    // umlauts too.
    for (std::size_t at = 0; (at = utf8.find("→", at)) != std::string::npos;)
        utf8.replace(at, std::string_view("→").size(), "->");
    return displayable(utf8);
}

}  // namespace

// choice is held by reference, so the caller's object must outlive the dialog. It is written in
// Ok() alone, and leaving any other way keeps the previous choice.
tExportDlg::tExportDlg(platform::TWindow* eltern, ExportChoice& choice)
    : TDialog(eltern, "EXPORT"), choice(choice) {}

void tExportDlg::SetupWindow() {
    TDialog::SetupWindow();
    CheckDlgButton(kindButton(choice.kind), 1);
    CheckDlgButton(ids::id_exportmemos, choice.withMemos ? 1 : 0);
}

void tExportDlg::Ok() {
    // If no button is checked, the kind stays as it was.
    for (TableKind k : {TableKind::csv, TableKind::ods, TableKind::xlsx})
        if (IsDlgButtonChecked(kindButton(k)) != 0) choice.kind = k;
    choice.withMemos = IsDlgButtonChecked(ids::id_exportmemos) != 0;
    EndDlg(ids::id_Ok);
}

std::string importReport(const tool::ImportPlan& plan, const std::string& table) {
    std::string report = "Datei: " + table + "\n";
    // Without a format the report names no columns; the mapping needs their names.
    if (plan.format == nullptr && !plan.header.empty()) {
        report += "Spalten der Tabelle:";
        for (std::size_t i = 0; i < plan.header.size(); ++i)
            report += (i == 0 ? " " : ", ") + plan.header[i];
        report += "\n";
    }
    // The replacements below run in order, longest phrases first: a bare "--map" replaced earlier
    // would break up the two phrases that contain it.
    report += tool::dryRunReport(plan, listedInDialog);
    // The command line's option is the field below the report here.
    for (const auto& [from, to] :
         {std::pair<std::string_view, std::string_view>{"lassen sich mit --map zuordnen",
                                                        "lassen sich unten zuordnen"},
          {"nach --map", "nach der Zuordnung"},
          {"--map", "die Zuordnung"}})
        for (std::size_t at = 0; (at = report.find(from, at)) != std::string::npos;)
            report.replace(at, from.size(), to);
    return report;
}

tImportDlg::tImportDlg(platform::TWindow* eltern, std::optional<tool::ImportPlan>& plan,
                       std::string table, const tool::ImportOptions& options,
                       std::unique_ptr<tool::MappedImporter>& map)
    : TDialog(eltern, "IMPORT"), plan(plan), table(std::move(table)), options(options), map(map) {
    onCommand(ids::id_importpruefen, [this] { pruefen(); });
}

void tImportDlg::SetupWindow() {
    TDialog::SetupWindow();
    // The report may be far longer than anything a person types.
    SendDlgItemMessage(ids::id_importbericht, platform::EM_LIMITTEXT, 0, 0);
    SendDlgItemMessage(ids::id_importbericht, platform::EM_SETREADONLY, 1, 0);
    show();
}

// Needs a plan to be present. An unknown format is tested before the errors, so that the verdict
// asks for a mapping instead of corrected rows.
void tImportDlg::show() {
    SetDlgItemText(ids::id_importbericht, forDialog(importReport(*plan, table)));
    const std::size_t n = plan->records.size();
    std::string verdict;
    if (plan->format == nullptr) {
        verdict =
            "Die Spalten der Tabelle gehören zu keinem bekannten Format. Geben Sie unten an, "
            "welche Spalte welches Feld füllt, etwa Titel=Buch,Name=Verfasser, und wählen Sie "
            "„Neu prüfen“.";
    } else if (!plan->errors.empty()) {
        verdict =
            "Die Tabelle lässt sich so nicht importieren: " + std::to_string(plan->errors.size()) +
            " Fehler. Bitte berichtigen Sie die genannten Zeilen und versuchen Sie es "
            "noch einmal.";
    } else {
        verdict = std::to_string(n) + (n == 1 ? " Datensatz wird" : " Datensätze werden") +
                  " in einen neuen Katalog übernommen. Als Nächstes wählen Sie seinen Namen und "
                  "sein Passwort.";
    }
    SetDlgItemText(ids::id_importergebnis, forDialog(verdict));
    EnableDlgItem(ids::id_Ok, plan->errors.empty());
}

void tImportDlg::pruefen() {
    std::string typed(4096, '\0');
    // Cuts the buffer to the length read, so that no trailing NULs reach the parser.
    typed.resize(static_cast<std::size_t>(
        GetDlgItemText(ids::id_importzuordnung, typed.data(), static_cast<int>(typed.size()))));
    const std::string pairs = model::cp1252ToUtf8(typed);
    std::unique_ptr<tool::MappedImporter> mapped;
    // A field of nothing but spaces counts as empty: mapped stays null and the table is planned
    // without a mapping.
    if (pairs.find_first_not_of(' ') != std::string::npos) {
        std::string why;
        std::optional<tool::MappedImporter> parsed = tool::MappedImporter::parse(pairs, why);
        if (!parsed) {
            platform::MessageBox(this, forDialog("Die Zuordnung ist nicht zu gebrauchen: " + why),
                                 "Importieren", platform::MB_OK);
            FocusDlgItem(ids::id_importzuordnung);
            return;
        }
        // On the heap the importer keeps its address when ownership moves to map, so a pointer
        // taken from o.map stays valid.
        mapped = std::make_unique<tool::MappedImporter>(std::move(*parsed));
    }
    // A copy, so that each check starts from the options the dialog was given.
    tool::ImportOptions o = options;
    o.map = mapped.get();
    std::string failure;
    std::optional<tool::ImportPlan> again = tool::planTable(table, o, failure);
    if (!again) {
        platform::MessageBox(
            this, forDialog("Die Tabelle " + table + " lässt sich nicht lesen: " + failure),
            "FEHLER", platform::MB_OK);
        // The previous plan and its mapping stay in place, still matching the report on show.
        return;
    }
    // The plan points at the mapping it was made with: both are replaced together.
    plan = std::move(again);
    // Comes after the plan's replacement, so the old mapping is released only once no plan made
    // with it is left.
    map = std::move(mapped);
    show();
}

void tImportDlg::Ok() {
    // The same condition that enables the button in show(), checked again for an OK that arrives
    // without it.
    if (!plan->errors.empty()) return;
    EndDlg(ids::id_Ok);
}

}  // namespace ui
