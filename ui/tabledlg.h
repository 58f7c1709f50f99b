// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialogs of "Datei → Importieren…" and "Datei → Exportieren…": what a table of
// books becomes before it is imported, and the kind of table an export writes.

#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "tool/import.h"
#include "tool/importer.h"

namespace ui {

enum class TableKind { csv, ods, xlsx };

// What the last export asked for; the dialog starts from it.
struct ExportChoice {
    TableKind kind = TableKind::csv;
    bool withMemos = false;
};

// "EXPORT": the kind of table and whether the memos go with it.
class tExportDlg : public platform::TDialog {
  public:
    tExportDlg(platform::TWindow* eltern, ExportChoice& choice);
    void SetupWindow() override;
    void Ok() override;

  private:
    ExportChoice& choice;
};

// "IMPORT": the file's format, encoding and separator, what each column becomes, every
// note, warning and error, and the first rows as they would be stored. A table whose
// columns are not recognised can be mapped by hand (Feld=Spalte, as quillora-tool's
// --map) and checked again. OK goes on with the import; a table with errors can only be
// left.
class tImportDlg : public platform::TDialog {
  public:
    // table is the file's name (UTF-8) as the person chose it, plan what it gave with
    // options; checking again replaces plan, and the mapping it was made with is map.
    tImportDlg(platform::TWindow* eltern, std::optional<tool::ImportPlan>& plan, std::string table,
               const tool::ImportOptions& options, std::unique_ptr<tool::MappedImporter>& map);
    void SetupWindow() override;
    void Ok() override;

  private:
    // The plan into the report and the verdict, and OK only for a table without errors.
    void show();
    // The table read again with the mapping typed (none when the field is empty).
    void pruefen();

    std::optional<tool::ImportPlan>& plan;
    std::string table;
    tool::ImportOptions options;
    std::unique_ptr<tool::MappedImporter>& map;
};

// The report of the import dialog (UTF-8): the file, then what the dry run of the
// command line shows, with long lists of warnings cut short.
std::string importReport(const tool::ImportPlan& plan, const std::string& table);

}  // namespace ui
