// SPDX-License-Identifier: GPL-3.0-or-later
// import: a new catalogue, and its memo files, from a table of books. Every row is checked
// before anything is made; what was made is taken away again when a later step fails.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "memo/memo_folder.h"
#include "memo/memo_location.h"
#include "memo/memofile.h"
#include "model/cp1252.h"
#include "model/litrec.h"
#include "storage/catalogue_file.h"
#include "storage/messages.h"
#include "storage/password.h"
#include "tool/calendar_day.h"
#include "tool/cli.h"
#include "tool/import.h"
#include "tool/importer.h"
#include "tool/memo_text.h"

namespace cli {

namespace {

using storage::Fehlerauswertung;

// How the catalogue names its memo folder: relative to the catalogue's own folder
// when the folder was given relative, else its absolute path.
std::string storedMemoFolder(const std::string& dir, const std::string& catalogue) {
    namespace fs = std::filesystem;
    auto plain = [](fs::path p) {
        p = p.lexically_normal();
        if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
        return p;
    };
    const fs::path given(dir);
    if (given.is_absolute()) return plain(given).string();
    const fs::path parent = fs::path(catalogue).parent_path();
    const fs::path base = plain(fs::absolute(parent.empty() ? fs::path(".") : parent));
    const fs::path rel = plain(fs::absolute(given)).lexically_relative(base);
    return rel.empty() ? plain(fs::absolute(given)).string() : rel.string();
}

// What --format, --map, --encoding and --truncate ask for; 0 or the status to end with.
int importOptions(const Args& a, std::optional<tool::MappedImporter>& map, tool::ImportOptions& o) {
    o.numberMemos = a.isSet("memo-dir");
    o.truncate = a.isSet("truncate");
    o.currentYear = tool::today().year;
    o.sampleRows = a.isSet("dry-run") ? 5 : 0;
    if (const std::optional<std::string> format = a.value("format")) {
        if (tool::importerNamed(*format) == nullptr) {
            std::string names;
            for (const auto& i : tool::importers())
                names += (names.empty() ? "" : ", ") + std::string(i->name());
            return usageError(a, "--format kennt " + names + ", nicht „" + *format + "“.");
        }
        o.format = tool::importerNamed(*format)->name();
    }
    if (const std::optional<std::string> mapping = a.value("map")) {
        if (a.isSet("format")) return usageError(a, "--map und --format schließen einander aus.");
        std::string why;
        map = tool::MappedImporter::parse(*mapping, why);
        if (!map) return usageError(a, "--map: " + why);
        o.map = &*map;
    }
    if (const std::optional<std::string> name = a.value("encoding")) {
        o.encoding = tool::encodingNamed(*name);
        if (!o.encoding)
            return usageError(a,
                              "--encoding kennt UTF-8, UTF-16LE, UTF-16BE und Windows-1252, "
                              "nicht „" +
                                  *name + "“.");
    }
    return success;
}

// The dry run: what would be stored, on standard output.
int showDryRun(const tool::ImportPlan& plan) {
    std::string report = tool::dryRunReport(plan);
    const std::size_t n = plan.made;
    report +=
        plan.errors.empty()
            ? std::to_string(n) + (n == 1 ? " Datensatz würde" : " Datensätze würden") +
                  " geschrieben; nichts wurde geschrieben.\n"
            : "Nichts würde geschrieben: " + std::to_string(plan.errors.size()) + " Fehler.\n";
    std::fputs(report.c_str(), stdout);
    return plan.errors.empty() ? success : badRows;
}

// Tells the plan's notes, warnings and errors; 0 when the rows can be written.
int checkPlan(const Args& a, const tool::ImportPlan& plan, bool numberMemos) {
    // In one write: standard error is not buffered, and a large table may warn often.
    std::string told;
    for (const std::string& n : plan.notes) told.append("Hinweis: ").append(n).append("\n");
    for (const std::string& w : plan.warnings) told.append("Warnung: ").append(w).append("\n");
    std::fwrite(told.data(), 1, told.size(), stderr);
    if (!plan.errors.empty()) {
        for (const std::string& e : plan.errors) std::fprintf(stderr, "%s\n", e.c_str());
        return fail(badRows,
                    "Nichts geschrieben: " + std::to_string(plan.errors.size()) + " Fehler.");
    }
    if (numberMemos && !plan.hasMemoColumn)
        return usageError(a, "--memo-dir braucht eine Spalte Memo in der Tabelle.");
    if (!numberMemos && plan.hasMemoColumn)
        warn("Die Spalte Memo wird ohne --memo-dir nicht übernommen; Memo-Nr gilt, wie sie steht.");
    return success;
}

// The memo folder as the new catalogue will name it (Windows-1252) into stored, once
// it is known that it fits and holds no memos yet; 0 or the status to end with.
int memoFolderFor(const Args& a, const std::string& dir, const std::string& newFile,
                  std::string& stored) {
    const std::optional<std::string> bytes = model::utf8ToCp1252(storedMemoFolder(dir, newFile));
    if (!bytes || bytes->size() > static_cast<std::size_t>(model::maxVerlag) ||
        bytes->find('\0') != std::string::npos)
        return usageError(a, "Das Memo-Verzeichnis " + dir +
                                 " lässt sich nicht im Katalog speichern: er hält höchstens " +
                                 std::to_string(model::maxVerlag) +
                                 " Zeichen, die Windows-1252 kennt.");
    stored = *bytes;
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return success;
    if (!S_ISDIR(st.st_mode)) return fail(fileError, dir + " ist kein Verzeichnis.");
    if (const std::string memoFile = memo::firstMemoFile(dir); !memoFile.empty())
        return fail(fileError, "Das Memo-Verzeichnis " + dir + " enthält schon Memodateien (" +
                                   memoFile + ").");
    return success;
}

// The memo folder (made when it is missing) and the plan's memo files in it; 0 or
// the status to end with.
int writeMemos(memo::MemoFiles& memos, const std::string& dir, const tool::ImportPlan& plan,
               memo::MadeFiles& made) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) {
        const storage::Code code = storage::makeDirectory(dir);
        if (code != storage::ok) return fail(fileError, dir + ": " + Fehlerauswertung(code));
        made.folderMade();
        memos.forgetMemoFolder();
    }
    // One sync for all of them at the end, before the catalogue that names them is
    // written: a sync each made thousands of memos take minutes.
    memos.syncNewLater(true);
    for (const auto& [nummer, text] : plan.memos) {
        const storage::Code code = tool::writeMemo(memos, nummer, text);
        const std::string path = memos.memoPath(nummer);
        if (code != storage::ok) return fail(fileError, path + ": " + Fehlerauswertung(code));
        made.memoMade(path);
    }
    memos.syncNewLater(false);
    if (const storage::Code code = storage::syncNewFiles(made.memos(), dir); code != storage::ok)
        return fail(fileError, dir + ": " + Fehlerauswertung(code));
    return success;
}

// The records as they are made: into the new file, or nowhere for the dry run, which
// only counts them.
class RecordsTo : public tool::RecordSink {
  public:
    explicit RecordsTo(storage::NewCatalogueFile* file) : file_(file) {}
    void take(const model::tlitrec& r) override {
        if (file_ != nullptr) file_->add(r);
    }

  private:
    storage::NewCatalogueFile* file_;
};

// The catalogue itself, as Save As writes a new one: the records already written to
// streamed, or else the plan's, which go to the record list; the password buffer is
// wiped.
int writeCatalogue(model::Catalogue& catalogue, const std::string& path, const std::string& newFile,
                   tool::ImportPlan& plan, storage::NewCatalogueFile* streamed,
                   model::Titelarray& passwort) {
    if (streamed == nullptr)
        for (auto& r : plan.records) catalogue.appendRecord(r.release());
    catalogue.flag.MaxMemoZahl = plan.maxMemoZahl;
    // The sort setting of a new catalogue: by title, smallest key at the top, so that
    // the window lists the records from the first row of the CSV down (with the other
    // direction it would list them from the last row up).
    catalogue.flag.sortkriterium = model::Sortkriterium::Titel;
    catalogue.flag.sortabwaerts = true;
    const storage::Code code = streamed != nullptr
                                   ? streamed->finish(catalogue, passwort)
                                   : storage::Datei_Speichern_unter(catalogue, path, passwort);
    storage::wipe(passwort);
    if (code != storage::ok) return fail(fileError, newFile + ": " + Fehlerauswertung(code));
    return success;
}

void tellWritten(std::size_t n, std::size_t memos, const std::string& newFile,
                 const std::optional<std::string>& memoDir) {
    std::string done = std::to_string(n) + (n == 1 ? " Datensatz" : " Datensätze") + " nach " +
                       newFile + " geschrieben";
    if (memoDir)
        done +=
            ", " + std::to_string(memos) + (memos == 1 ? " Memo" : " Memos") + " nach " + *memoDir;
    std::printf("%s.\n", done.c_str());
}

}  // namespace

int runImport(const Args& a) {
    const bool dryRun = a.isSet("dry-run");
    const std::optional<std::string> memoDir = a.value("memo-dir");
    if (memoDir && memoDir->empty()) return usageError(a, "--memo-dir braucht ein Verzeichnis.");
    tool::ImportOptions options;
    std::optional<tool::MappedImporter> map;
    if (const int s = importOptions(a, map, options); s != success) return s;
    // As Save As: an existing file is never replaced. The dry run needs no new file.
    if (!dryRun && storage::datei_vorhanden(a.paths[1]))
        return fail(fileError, a.files[1] + ": " + Fehlerauswertung(storage::fileExists));

    // The records go into the new file as the rows are checked, rather than being held
    // until every row is: a large table would otherwise need them all in memory at
    // once. Where the new file cannot even be begun, they are held, and the save at
    // the end tells why it fails, after the rows' own faults, as it always has.
    storage::NewCatalogueFile streamed;
    const bool streaming = !dryRun && streamed.begin(a.paths[1]) == storage::ok;
    RecordsTo sink(streaming ? &streamed : nullptr);
    if (dryRun || streaming) options.sink = &sink;

    std::string failure;
    std::optional<tool::ImportPlan> planned;
    if (a.sheets != nullptr)
        planned = a.sheets->plan(a.paths[0], options, failure);
    else if (tool::sheetKindOf(a.paths[0]))
        return fail(fileError, "quillora-tool: " + a.files[0] + ": " + noSheets);
    else
        planned = tool::planCsvFile(a.paths[0], options, failure);
    if (!planned) return fail(fileError, a.files[0] + ": " + failure);
    tool::ImportPlan& plan = *planned;
    if (dryRun) return showDryRun(plan);
    const std::string& newFile = a.files[1];
    if (const int s = checkPlan(a, plan, memoDir.has_value()); s != success) return s;
    std::string stored;  // the memo folder as the catalogue names it
    if (memoDir)
        if (const int s = memoFolderFor(a, *memoDir, newFile, stored); s != success) return s;

    model::Titelarray passwort{};
    if (const int s = newPassword(a, passwort); s != success) return s;

    // The memos first, so that a catalogue never names memos that are not there.
    memo::MadeFiles made(memoDir);
    Workspace w;
    model::setText(w.catalogue.memodir, stored);
    w.catalogue.file = newFile;
    w.catalogue.flag.filesavedas = true;
    if (memoDir)
        if (const int s = writeMemos(w.memos, *memoDir, plan, made); s != success) {
            storage::wipe(passwort);
            return s;
        }
    const std::size_t records = plan.made;
    if (const int s = writeCatalogue(w.catalogue, a.paths[1], newFile, plan,
                                     streaming ? &streamed : nullptr, passwort);
        s != success)
        return s;
    made.keep();
    tellWritten(records, plan.memos.size(), newFile, memoDir);
    return success;
}

}  // namespace cli
