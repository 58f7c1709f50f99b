// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tabledlg.h"

#include <utility>

#include "resources/ids.h"
#include "ui/text.h"

namespace ui {

namespace {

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
    for (std::size_t at = 0; (at = utf8.find("→", at)) != std::string::npos;)
        utf8.replace(at, std::string_view("→").size(), "->");
    return displayable(utf8);
}

}  // namespace

tExportDlg::tExportDlg(platform::TWindow* eltern, ExportChoice& choice)
    : TDialog(eltern, "EXPORT"), choice(choice) {}

void tExportDlg::SetupWindow() {
    TDialog::SetupWindow();
    CheckDlgButton(kindButton(choice.kind), 1);
    CheckDlgButton(ids::id_exportmemos, choice.withMemos ? 1 : 0);
}

void tExportDlg::Ok() {
    for (TableKind k : {TableKind::csv, TableKind::ods, TableKind::xlsx})
        if (IsDlgButtonChecked(kindButton(k)) != 0) choice.kind = k;
    choice.withMemos = IsDlgButtonChecked(ids::id_exportmemos) != 0;
    EndDlg(ids::id_Ok);
}

std::string importReport(const tool::ImportPlan& plan, const std::string& table) {
    return "Datei: " + table + "\n" + tool::dryRunReport(plan, listedInDialog);
}

tImportDlg::tImportDlg(platform::TWindow* eltern, const tool::ImportPlan& plan, std::string table)
    : TDialog(eltern, "IMPORT"), plan(plan), table(std::move(table)) {}

void tImportDlg::SetupWindow() {
    TDialog::SetupWindow();
    // The report may be far longer than anything a person types.
    SendDlgItemMessage(ids::id_importbericht, platform::EM_LIMITTEXT, 0, 0);
    SetDlgItemText(ids::id_importbericht, forDialog(importReport(plan, table)));
    SendDlgItemMessage(ids::id_importbericht, platform::EM_SETREADONLY, 1, 0);
    const std::size_t n = plan.records.size();
    std::string verdict;
    if (!plan.errors.empty()) {
        verdict =
            "Die Tabelle lässt sich so nicht importieren: " + std::to_string(plan.errors.size()) +
            " Fehler. Bitte berichtigen Sie die genannten Zeilen und versuchen Sie es "
            "noch einmal.";
        EnableDlgItem(ids::id_Ok, false);
    } else {
        verdict = std::to_string(n) + (n == 1 ? " Datensatz wird" : " Datensätze werden") +
                  " in einen neuen Katalog übernommen. Als Nächstes wählen Sie seinen Namen und "
                  "sein Passwort.";
    }
    SetDlgItemText(ids::id_importergebnis, forDialog(verdict));
}

void tImportDlg::Ok() {
    if (!plan.errors.empty()) return;
    EndDlg(ids::id_Ok);
}

}  // namespace ui
