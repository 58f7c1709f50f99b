// SPDX-License-Identifier: GPL-3.0-or-later
// "Datei → Exportieren…": the open catalogue written out as a table for a spreadsheet,
// as quillora-tool export writes it. Exporting changes nothing of the catalogue.

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "messages/fehlerausgabe.h"
#include "resources/ids.h"
#include "tool/memo_text.h"
#include "tool/spreadsheet.h"
#include "tool/table_export.h"
#include "ui/recent.h"
#include "ui/showwindow.h"
#include "ui/tabledlg.h"
#include "ui/text.h"

namespace ui {

using namespace platform;

namespace {

const char* endingOf(TableKind k) {
    return k == TableKind::csv ? ".csv" : k == TableKind::ods ? ".ods" : ".xlsx";
}

// A catalogue's own files are never replaced by an export, under whatever name.
const char* ownFileName(tool::OwnFile f) {
    switch (f) {
        case tool::OwnFile::catalogue:
            return "der Katalog selbst";
        case tool::OwnFile::backup:
            return "die Sicherungskopie des Katalogs";
        case tool::OwnFile::lock:
            return "die Sperrdatei des Katalogs";
        case tool::OwnFile::none:
            break;
    }
    return nullptr;
}

// The memos that could not be read, as the message names them; the most a box shows.
constexpr std::size_t missedListed = 10;

}  // namespace

void tShowWindow::exportieren() {
    if (Application->ExecDialog(std::make_unique<tExportDlg>(this, exportChoice_)) != ids::id_Ok)
        return;
    ExportChoice choice = exportChoice_;
    // Beside the catalogue's file; a new catalogue's in the folder of the one opened or
    // saved last.
    std::string name =
        std::filesystem::path(filename).replace_extension(endingOf(choice.kind)).string();
    if (!catalogue.flag.filesavedas) name = inLastFolder(name);
    TFileDialog fileDialog(this, FileDialogKind::Export, name);
    if (fileDialog.Execute() != ids::id_Ok) return;
    // A name typed with the ending of another kind of table asks for that kind: a CSV
    // under the name liste.xlsx would open in no spreadsheet.
    if (const std::optional<tool::SheetKind> sheet = tool::sheetKindOf(name))
        choice.kind = *sheet == tool::SheetKind::ods ? TableKind::ods : TableKind::xlsx;
    else if (const std::string ending = std::filesystem::path(name).extension().string();
             ending.size() == 4 && (ending[1] | 0x20) == 'c' && (ending[2] | 0x20) == 's' &&
             (ending[3] | 0x20) == 'v')
        choice.kind = TableKind::csv;
    if (catalogue.flag.filesavedas)
        if (const char* own = ownFileName(tool::ownFileAt(name, filename))) {
            MessageBox(this,
                       cp("Die Datei ") + displayable(name) + cp(" ist ") + cp(own) +
                           cp(". Dorthin wird nicht exportiert."),
                       "Achtung", MB_OK);
            return;
        }
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0 &&
        MessageBox(
            this,
            cp("Die Datei ") + displayable(name) + cp(" gibt es bereits. Trotzdem überschreiben ?"),
            "Achtung", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;

    const tool::EachRecord each = [this](const auto& row) {
        for (model::plitrec p = catalogue.anfang; p != nullptr; p = p->next)
            if (!row(*p)) return;
    };
    std::vector<std::string> missed;
    const tool::MemoOf memo = [this, &missed](const model::tlitrec& r) -> std::string {
        if (r.nummer == 0) return {};
        const tool::MemoText m = tool::readMemo(memos, r.nummer);
        if (m.code == storage::ok) return model::cp1252ToUtf8(m.text);
        missed.push_back("„" + model::cp1252ToUtf8(model::text(r.Titel)) + "“, Memo " +
                         std::to_string(r.nummer) + ": " + storage::Fehlerauswertung(m.code));
        return {};
    };
    storage::Code code = storage::ok;
    if (choice.kind == TableKind::csv) {
        // For a spreadsheet set to German, as Calc and Excel open it without asking.
        tool::CsvFormat format;
        format.separator = ';';
        format.bom = true;
        format.crlf = true;
        format.withMemos = choice.withMemos;
        tool::Output out;
        code = out.open(name);
        if (code == storage::ok) code = tool::writeCsv(out, format, each, memo);
    } else {
        code = tool::writeSheet(
            name, choice.kind == TableKind::ods ? tool::SheetKind::ods : tool::SheetKind::xlsx,
            choice.withMemos, each, memo);
    }
    if (code != storage::ok) {
        Fehlerausgabe(this, code);
        return;
    }
    if (missed.empty()) return;
    std::string text = std::to_string(missed.size()) +
                       (missed.size() == 1 ? " Memo ließ sich nicht lesen; seine Zelle"
                                           : " Memos ließen sich nicht lesen; ihre Zellen") +
                       " in der Spalte Memo " + (missed.size() == 1 ? "bleibt" : "bleiben") +
                       " leer:";
    for (std::size_t i = 0; i < missed.size() && i < missedListed; ++i) text += "\n" + missed[i];
    if (missed.size() > missedListed)
        text += "\n… und " + std::to_string(missed.size() - missedListed) + " weitere";
    MessageBox(this, displayable(text), "Achtung", MB_OK);
}

}  // namespace ui
