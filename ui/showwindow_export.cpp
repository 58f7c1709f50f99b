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
#include "tool/sheet_export.h"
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

// A name typed with the ending of another kind of table asks for that kind: a CSV under
// the name liste.xlsx would open in no spreadsheet. Any other ending keeps the choice.
TableKind kindOfName(const std::string& name, TableKind chosen) {
    if (const std::optional<tool::SheetKind> sheet = tool::sheetKindOf(name))
        return *sheet == tool::SheetKind::ods ? TableKind::ods : TableKind::xlsx;
    const std::string ending = std::filesystem::path(name).extension().string();
    if (ending.size() == 4 && (ending[1] | 0x20) == 'c' && (ending[2] | 0x20) == 's' &&
        (ending[3] | 0x20) == 'v')
        return TableKind::csv;
    return chosen;
}

// Whether the table may be written to name: never over the catalogue's own files (a
// catalogue not yet saved has none), and over another file only when the user agrees.
bool mayWriteTo(TWindow* window, const std::string& name, const std::string& catalogueFile,
                bool saved) {
    if (saved)
        if (const char* own = ownFileName(tool::ownFileAt(name, catalogueFile))) {
            MessageBox(window,
                       cp("Die Datei ") + displayable(name) + cp(" ist ") + cp(own) +
                           cp(". Dorthin wird nicht exportiert."),
                       "Achtung", MB_OK);
            return false;
        }
    struct stat st {};
    return ::stat(name.c_str(), &st) != 0 ||
           MessageBox(window,
                      cp("Die Datei ") + displayable(name) +
                          cp(" gibt es bereits. Trotzdem überschreiben ?"),
                      "Achtung", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

// Writes the catalogue in list order as the chosen table; the memos that could not be
// read are noted in missed, and their cells stay empty.
storage::Code writeTable(const std::string& name, const ExportChoice& choice,
                         const model::Catalogue& catalogue, memo::MemoFiles& memos,
                         std::vector<std::string>& missed) {
    const tool::EachRecord each = [&catalogue](const auto& row) {
        for (model::plitrec p = catalogue.anfang; p != nullptr; p = p->next)
            if (!row(*p)) break;
        return storage::ok;
    };
    const tool::MemoOf memo = [&memos, &missed](const model::tlitrec& r) -> std::string {
        if (r.nummer == 0) return {};
        const tool::MemoText m = tool::readMemo(memos, r.nummer);
        if (m.code == storage::ok) return model::cp1252ToUtf8(m.text);
        missed.push_back("„" + model::cp1252ToUtf8(model::text(r.Titel)) + "“, Memo " +
                         std::to_string(r.nummer) + ": " + storage::Fehlerauswertung(m.code));
        return {};
    };
    if (choice.kind != TableKind::csv)
        return tool::writeSheet(
            name, choice.kind == TableKind::ods ? tool::SheetKind::ods : tool::SheetKind::xlsx,
            choice.withMemos, each, memo);
    // For a spreadsheet set to German, as Calc and Excel open it without asking.
    tool::CsvFormat format;
    format.separator = ';';
    format.bom = true;
    format.crlf = true;
    format.withMemos = choice.withMemos;
    tool::Output out;
    const storage::Code code = out.open(name);
    return code == storage::ok ? tool::writeCsv(out, format, each, memo) : code;
}

void reportMissedMemos(TWindow* window, const std::vector<std::string>& missed) {
    if (missed.empty()) return;
    std::string text = std::to_string(missed.size()) +
                       (missed.size() == 1 ? " Memo ließ sich nicht lesen; seine Zelle"
                                           : " Memos ließen sich nicht lesen; ihre Zellen") +
                       " in der Spalte Memo " + (missed.size() == 1 ? "bleibt" : "bleiben") +
                       " leer:";
    for (std::size_t i = 0; i < missed.size() && i < missedListed; ++i) text += "\n" + missed[i];
    if (missed.size() > missedListed)
        text += "\n… und " + std::to_string(missed.size() - missedListed) + " weitere";
    MessageBox(window, displayable(text), "Achtung", MB_OK);
}

}  // namespace

void tShowWindow::exportieren() {
    if (Application->ExecDialog(std::make_unique<tExportDlg>(this, exportChoice_)) != ids::id_Ok)
        return;
    ExportChoice choice = exportChoice_;
    // Beside the catalogue's file; a new catalogue's in the folder of the one opened or
    // saved last.
    std::string name =
        std::filesystem::path(catalogue.file).replace_extension(endingOf(choice.kind)).string();
    if (!catalogue.flag.filesavedas) name = inLastFolder(name);
    TFileDialog fileDialog(this, FileDialogKind::Export, name);
    if (fileDialog.Execute() != ids::id_Ok) return;
    choice.kind = kindOfName(name, choice.kind);
    if (!mayWriteTo(this, name, catalogue.file, catalogue.flag.filesavedas)) return;
    std::vector<std::string> missed;
    if (const storage::Code code = writeTable(name, choice, catalogue, memos, missed);
        code != storage::ok) {
        Fehlerausgabe(this, code);
        return;
    }
    reportMissedMemos(this, missed);
}

}  // namespace ui
