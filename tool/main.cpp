// SPDX-License-Identifier: GPL-3.0-or-later
// quillora-tool: the catalogue without a window. It reads and writes catalogue files
// and memo files through the program's own operations, so that what it reads is
// what the program shows and what it writes the program opens.

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDate>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "memo/memo_location.h"
#include "memo/memofile.h"
#include "model/cp1252.h"
#include "model/litrec.h"
#include "search/suchen.h"
#include "storage/catalogue_file.h"
#include "storage/messages.h"
#include "storage/password.h"
#include "storage/speicherrec.h"
#include "tool/csv_format.h"
#include "tool/help.h"
#include "tool/import.h"
#include "tool/memo_text.h"
#include "tool/output.h"
#include "tool/password_input.h"
#include "tool/reports.h"
#include "tool/salvage.h"

namespace {

enum Exit { success = 0, usage = 1, fileError = 2, wrongPassword = 3, badRows = 4 };
// overdue's answer when nothing is due, for a daily job that mails only on 0.
constexpr int noneOverdue = 1;

// The longest password there is: what the password dialog takes.
constexpr std::size_t maxPassword = 50;

using storage::Fehlerauswertung;

int fail(int status, const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return status;
}

void warn(const std::string& message) {
    std::fprintf(stderr, "Warnung: %s\n", message.c_str());
}

struct Args {
    std::string command;
    std::vector<std::string> files;  // as given, byte for byte
    bool passwordStdin = false;
    tool::CsvFormat format;
    bool csv = false;
    std::optional<std::string> output, memoDir, date;
};

int usageError(const std::string& message, const std::string& command = {}) {
    return fail(usage, "quillora-tool: " + message + "\nHilfe: quillora-tool " +
                           (command.empty() ? "" : command + " ") + "--help");
}

std::string utf8(std::string_view cp1252) {
    return model::cp1252ToUtf8(cp1252);
}

template <std::size_t N>
std::string utf8(const std::array<char, N>& field) {
    return utf8(model::text(field));
}

// ---- opening a catalogue as the program opens it ------------------------------------

// True when the typed text (UTF-8) is the stored password, compared as the password
// dialog compares it: as Windows-1252 text, byte for byte, case-sensitively.
bool passwordMatches(std::string& typed, const model::Titelarray& stored) {
    model::Titelarray plain = stored;
    storage::passwort_entschluesseln(&plain);
    std::optional<std::string> bytes = model::utf8ToCp1252(typed);
    storage::wipe(typed);
    bool equal = false;
    if (bytes) {
        // No one can type a NUL into the dialog, so a text holding one is no password.
        equal = bytes->find('\0') == std::string::npos && *bytes == model::text(plain);
        storage::wipe(*bytes);
    }
    storage::wipe(plain);
    return equal;
}

// The password record, the password, the records; then the memo folder is looked
// for beside the file, as the program does.
int openCatalogue(const std::string& file, bool fromStdin) {
    model::Titelarray stored{};
    storage::Code code = storage::Passwortlesen(file, stored);
    if (code != storage::ok) return fail(fileError, Fehlerauswertung(code));

    std::optional<std::string> typed =
        fromStdin ? tool::passwordFromStdin() : tool::passwordFromTerminal();
    if (!typed) {
        storage::wipe(stored);
        return usageError("Kein Terminal für die Passwortfrage; --password-stdin benutzen.");
    }
    const bool matches = passwordMatches(*typed, stored);
    storage::wipe(stored);
    if (!matches) return fail(wrongPassword, "Passwort stimmt nicht!");

    code = storage::datei_oeffnen(file);
    if (code != storage::ok) return fail(fileError, Fehlerauswertung(code));
    memo::setCatalogueFile(file);
    return success;
}

// ---- CSV out ---------------------------------------------------------------------------

std::string entryName(const model::tlitrec& r) {
    return "„" + utf8(r.Titel) + "“ (" + utf8(r.Name) + ")";
}

// Writes the header and a line for each record that each() hands over, as they are
// made, to standard output or atomically to --output.
template <typename Each>
int writeCsv(const Args& a, Each each) {
    tool::Output out;
    const std::string target = a.output.value_or("");
    if (!out.open(target)) {
        const storage::Code code = storage::openCode(errno, target);
        return fail(fileError, "Ausgabe " + target + ": " + Fehlerauswertung(code));
    }
    tool::appendHeader(out.buffer(), a.format);
    bool written = out.flushIfFull();
    each([&](const model::tlitrec& r) {
        std::string memoText;
        if (a.format.withMemos && r.nummer != 0) {
            const tool::MemoText m = tool::readMemo(r.nummer);
            if (m.code == storage::ok)
                memoText = utf8(m.text);
            else
                warn("Eintrag " + entryName(r) + ", Memo " + std::to_string(r.nummer) + " (" +
                     memo::memoPath(r.nummer) + "): " + Fehlerauswertung(m.code) +
                     "; die Spalte Memo bleibt leer.");
        }
        tool::appendRow(out.buffer(), r, a.format, memoText);
        return written = out.flushIfFull();
    });
    if (out.finish() != 0)
        return fail(fileError, (target.empty() ? "" : "Ausgabe " + target + ": ") +
                                   Fehlerauswertung(storage::writeError));
    return success;
}

int runExport(const Args& a) {
    if (const int s = openCatalogue(a.files[0], a.passwordStdin); s != success) return s;
    return writeCsv(a, [](auto row) {
        for (model::plitrec p = model::anfang; p != nullptr; p = p->next)
            if (!row(*p)) return;
    });
}

int runInfo(const Args& a) {
    if (const int s = openCatalogue(a.files[0], a.passwordStdin); s != success) return s;
    tool::Output out;
    out.open({});
    out.write(tool::infoText());
    if (out.finish() != 0) return fail(fileError, Fehlerauswertung(storage::writeError));
    return success;
}

// ---- overdue ---------------------------------------------------------------------------

int runOverdue(const Args& a) {
    QDate day = QDate::currentDate();
    if (a.date) {
        day = QDate::fromString(QString::fromStdString(*a.date), "dd.MM.yyyy");
        if (!day.isValid())
            return usageError(
                "--date erwartet ein Datum TT.MM.JJJJ, etwa 05.03.1996, nicht „" + *a.date + "“.",
                "overdue");
    }
    if (const int s = openCatalogue(a.files[0], a.passwordStdin); s != success) return s;

    model::Namearray name{};
    model::Titelarray titel{};
    search::suchdiskriptorarray disk;
    search::Suchen(name, titel, disk, search::dayNumber(day.year(), day.month(), day.day()),
                   search::overdue);
    auto hits = [](auto row) {
        for (model::psuchrec h = model::sanfang; h != nullptr; h = h->next)
            if (!row(*h->pElement)) return;
    };
    int status = success;
    if (a.csv) {
        status = writeCsv(a, hits);
    } else {
        tool::Output out;
        out.open({});
        bool ok = true;
        hits([&](const model::tlitrec& r) { return ok = out.write(tool::overdueLine(r)); });
        if (out.finish() != 0) status = fail(fileError, Fehlerauswertung(storage::writeError));
    }
    if (status != success) return status;
    return model::sanfang != nullptr ? success : noneOverdue;
}

// ---- import ----------------------------------------------------------------------------

std::optional<std::string> readWholeFile(const std::string& path, storage::Code& code) {
    storage::RecordFile f;
    code = f.openForReading(path);
    if (code != storage::ok) return std::nullopt;
    struct stat st {};
    if (::fstat(f.fd(), &st) != 0) {
        code = storage::readError;
        return std::nullopt;
    }
    std::string data(static_cast<std::size_t>(st.st_size), '\0');
    code = f.read(data.data(), data.size());
    if (code != storage::ok) return std::nullopt;
    return data;
}

bool isMemoFileName(std::string_view n) {
    if (n.size() < 5) return false;
    std::string_view stem = n.substr(0, n.size() - 4), ext = n.substr(n.size() - 4);
    if (stem.find_first_not_of("0123456789") != std::string_view::npos) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        const char c =
            ext[i] >= 'A' && ext[i] <= 'Z' ? static_cast<char>(ext[i] - 'A' + 'a') : ext[i];
        if (c != memo::lit[i]) return false;
    }
    return true;
}

// The first memo file in dir, or empty.
std::string firstMemoFile(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return {};
    std::string found;
    while (const dirent* e = ::readdir(d))
        if (isMemoFileName(e->d_name)) {
            found = e->d_name;
            break;
        }
    ::closedir(d);
    return found;
}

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

// The new password: once from standard input, or twice on the terminal. The status
// to end with when there is none that can be used.
int newPassword(const Args& a, model::Titelarray& buffer) {
    std::optional<std::string> typed;
    if (a.passwordStdin) {
        typed = tool::passwordFromStdin();
    } else {
        typed = tool::passwordFromTerminal("Neues Passwort: ");
        if (typed) {
            std::optional<std::string> again = tool::passwordFromTerminal("Passwort wiederholen: ");
            const bool same = again && *again == *typed;
            if (again) storage::wipe(*again);
            if (!same) {
                storage::wipe(*typed);
                return fail(wrongPassword, "Die Passwörter stimmen nicht überein.");
            }
        }
    }
    if (!typed)
        return usageError("Kein Terminal für die Passwortfrage; --password-stdin benutzen.",
                          "import");
    std::optional<std::string> bytes = model::utf8ToCp1252(*typed);
    storage::wipe(*typed);
    bool typeable = bytes.has_value() && bytes->size() <= maxPassword;
    if (bytes)
        for (char c : *bytes)
            if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') typeable = false;
    if (!typeable) {
        if (bytes) storage::wipe(*bytes);
        return fail(wrongPassword,
                    "Das Passwort ist nicht erlaubt: höchstens " + std::to_string(maxPassword) +
                        " Zeichen, die Windows-1252 kennt, und keine Steuerzeichen.");
    }
    model::setText(buffer, *bytes);
    storage::wipe(*bytes);
    storage::passwort_verschluesseln(&buffer);
    return success;
}

int runImport(const Args& a) {
    const std::string& csvFile = a.files[0];
    const std::string& newFile = a.files[1];
    if (a.memoDir && a.memoDir->empty())
        return usageError("--memo-dir braucht ein Verzeichnis.", "import");
    // As Save As: an existing file is never replaced.
    if (storage::datei_vorhanden(newFile))
        return fail(fileError, newFile + ": " + Fehlerauswertung(storage::fileExists));

    storage::Code code = storage::ok;
    const std::optional<std::string> csv = readWholeFile(csvFile, code);
    if (!csv) return fail(fileError, csvFile + ": " + Fehlerauswertung(code));

    const bool numberMemos = a.memoDir.has_value();
    tool::ImportPlan plan = tool::planImport(*csv, numberMemos);
    for (const std::string& w : plan.warnings) warn(w);
    if (!plan.errors.empty()) {
        model::releaseRecords();
        for (const std::string& e : plan.errors) std::fprintf(stderr, "%s\n", e.c_str());
        return fail(badRows,
                    "Nichts geschrieben: " + std::to_string(plan.errors.size()) + " Fehler.");
    }
    if (numberMemos && !plan.hasMemoColumn) {
        model::releaseRecords();
        return usageError("--memo-dir braucht eine Spalte Memo in der CSV-Datei.", "import");
    }
    if (!numberMemos && plan.hasMemoColumn)
        warn("Die Spalte Memo wird ohne --memo-dir nicht übernommen; Memo-Nr gilt, wie sie steht.");

    std::string stored;  // the memo folder as the catalogue names it (Windows-1252)
    bool madeFolder = false;
    if (numberMemos) {
        const std::string& dir = *a.memoDir;
        const std::optional<std::string> bytes =
            model::utf8ToCp1252(storedMemoFolder(dir, newFile));
        if (!bytes || bytes->size() > static_cast<std::size_t>(model::maxVerlag) ||
            bytes->find('\0') != std::string::npos) {
            model::releaseRecords();
            return usageError("Das Memo-Verzeichnis " + dir +
                                  " lässt sich nicht im Katalog speichern: er hält höchstens " +
                                  std::to_string(model::maxVerlag) +
                                  " Zeichen, die Windows-1252 kennt.",
                              "import");
        }
        stored = *bytes;
        struct stat st {};
        if (::stat(dir.c_str(), &st) == 0) {
            std::string memoFile = S_ISDIR(st.st_mode) ? firstMemoFile(dir) : "";
            if (!S_ISDIR(st.st_mode) || !memoFile.empty()) {
                model::releaseRecords();
                return fail(fileError, S_ISDIR(st.st_mode)
                                           ? "Das Memo-Verzeichnis " + dir +
                                                 " enthält schon Memodateien (" + memoFile + ")."
                                           : dir + " ist kein Verzeichnis.");
            }
        }
    }

    model::Titelarray passwort{};
    if (const int s = newPassword(a, passwort); s != success) {
        model::releaseRecords();
        return s;
    }

    // The memos first, so that a catalogue never names memos that are not there; what
    // was made is taken away again when anything fails.
    std::vector<std::string> madeMemos;
    auto undo = [&](const std::string& message) {
        for (const std::string& m : madeMemos) ::unlink(m.c_str());
        if (madeFolder) ::rmdir(a.memoDir->c_str());
        model::releaseRecords();
        storage::wipe(passwort);
        return fail(fileError, message);
    };
    model::setText(model::memodir, stored);
    memo::setCatalogueFile(newFile);
    if (numberMemos) {
        struct stat st {};
        if (::stat(a.memoDir->c_str(), &st) != 0) {
            code = storage::makeDirectory(*a.memoDir);
            if (code != storage::ok) return undo(*a.memoDir + ": " + Fehlerauswertung(code));
            madeFolder = true;
            memo::forgetMemoFolder();
        }
        for (const auto& [nummer, text] : plan.memos) {
            code = tool::writeMemo(nummer, text);
            const std::string path = memo::memoPath(nummer);
            if (code != storage::ok) return undo(path + ": " + Fehlerauswertung(code));
            madeMemos.push_back(path);
        }
    }
    model::flag->MaxMemoZahl = plan.maxMemoZahl;
    // The sort setting of a new catalogue: by title, smallest key at the top, so that
    // the window lists the records from the first row of the CSV down (with the other
    // direction it would list them from the last row up).
    model::flag->sortkriterium = 1;
    model::flag->sortabwaerts = true;
    code = storage::Datei_Speichern_unter(newFile, passwort);
    if (code != storage::ok) return undo(newFile + ": " + Fehlerauswertung(code));
    storage::wipe(passwort);

    std::string done = std::to_string(plan.records) +
                       (plan.records == 1 ? " Datensatz" : " Datensätze") + " nach " + newFile +
                       " geschrieben";
    if (numberMemos)
        done += ", " + std::to_string(plan.memos.size()) +
                (plan.memos.size() == 1 ? " Memo" : " Memos") + " nach " + *a.memoDir;
    std::printf("%s.\n", done.c_str());
    return success;
}

// ---- salvage ---------------------------------------------------------------------------

int runSalvage(const Args& a) {
    const std::string& file = a.files[0];
    const std::string& newFile = a.files[1];
    if (storage::datei_vorhanden(newFile))
        return fail(fileError, newFile + ": " + Fehlerauswertung(storage::fileExists));

    const tool::Salvaged s = tool::salvageRecords(file);
    if (s.code != storage::ok) {
        model::releaseRecords();
        return fail(fileError, Fehlerauswertung(s.code));
    }

    const storage::Code code = tool::saveSalvaged(s, newFile);
    if (code != storage::ok) return fail(fileError, newFile + ": " + Fehlerauswertung(code));
    std::fputs(tool::salvageReport(s, newFile).c_str(), stdout);
    return success;
}

// ---- the command line ------------------------------------------------------------------

// The raw bytes of the argument that was decoded to arg, so that a file name that
// is not valid UTF-8 is still opened as given.
std::string rawArgument(int argc, char** argv, const QString& arg) {
    for (int i = argc - 1; i > 0; --i)
        if (QString::fromLocal8Bit(argv[i]) == arg) return argv[i];
    return arg.toStdString();
}

struct CommandSpec {
    const char* name;
    int files;
    std::vector<std::string> options;  // the ones it takes besides --help
};

const std::vector<CommandSpec> commands = {
    {"export", 1, {"password-stdin", "separator", "bom", "crlf", "with-memos", "output"}},
    {"info", 1, {"password-stdin"}},
    {"import", 2, {"password-stdin", "memo-dir"}},
    {"overdue",
     1,
     {"password-stdin", "date", "csv", "separator", "bom", "crlf", "with-memos", "output"}},
    {"salvage", 2, {}},
};

}  // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption passwordStdin("password-stdin");
    const QCommandLineOption separator("separator", {}, "ZEICHEN");
    const QCommandLineOption bom("bom"), crlf("crlf"), withMemos("with-memos"), csv("csv");
    const QCommandLineOption output("output", {}, "DATEI");
    const QCommandLineOption memoDir("memo-dir", {}, "VERZ");
    const QCommandLineOption date("date", {}, "TT.MM.JJJJ");
    for (const auto* o : {&help, &passwordStdin, &separator, &bom, &crlf, &withMemos, &csv, &output,
                          &memoDir, &date})
        parser.addOption(*o);
    if (!parser.parse(args)) {
        const QStringList unknown = parser.unknownOptionNames();
        return usageError(unknown.isEmpty()
                              ? parser.errorText().toStdString()
                              : "Unbekannte Option: " + unknown.join(", ").toStdString());
    }
    const QStringList pos = parser.positionalArguments();
    if (pos.isEmpty()) {
        if (parser.isSet(help)) {
            std::fputs(tool::generalHelp(), stdout);
            return success;
        }
        return usageError("Befehl und Datei fehlen.");
    }
    const std::string name = pos[0].toStdString();
    const auto known = std::find_if(commands.begin(), commands.end(),
                                    [&](const CommandSpec& c) { return name == c.name; });
    if (known == commands.end()) return usageError("Unbekannter Befehl: " + name);
    if (parser.isSet(help)) {
        std::fputs(tool::commandHelp(name), stdout);
        return success;
    }
    for (const QString& o : parser.optionNames()) {
        const std::string opt = o.toStdString();
        if (std::find(known->options.begin(), known->options.end(), opt) == known->options.end())
            return usageError("Die Option --" + opt + " gilt nicht für " + name + ".", name);
    }
    if (pos.size() != known->files + 1)
        return usageError(known->files == 1 ? "Nach dem Befehl wird genau eine Datei erwartet."
                                            : "Nach dem Befehl werden genau zwei Dateien erwartet.",
                          name);

    Args a;
    a.command = name;
    for (qsizetype i = 1; i < pos.size(); ++i) a.files.push_back(rawArgument(argc, argv, pos[i]));
    a.passwordStdin = parser.isSet(passwordStdin);
    a.format.bom = parser.isSet(bom);
    a.format.crlf = parser.isSet(crlf);
    a.format.withMemos = parser.isSet(withMemos);
    a.csv = parser.isSet(csv);
    if (parser.isSet(separator)) {
        const QString s = parser.value(separator);
        if (s != "," && s != ";") return usageError("--separator ist ',' oder ';'.", name);
        a.format.separator = s == "," ? ',' : ';';
    }
    if (name == "overdue" && !a.csv)
        for (const QCommandLineOption* o : {&separator, &bom, &crlf, &withMemos, &output})
            if (parser.isSet(*o))
                return usageError("--" + o->names().first().toStdString() + " gilt nur mit --csv.",
                                  name);
    if (parser.isSet(output)) a.output = rawArgument(argc, argv, parser.value(output));
    if (parser.isSet(memoDir)) a.memoDir = rawArgument(argc, argv, parser.value(memoDir));
    if (parser.isSet(date)) a.date = parser.value(date).toStdString();
    if (a.output && a.output->empty())
        return usageError("--output braucht einen Dateinamen.", name);

    const storage::MaskSetting mask = storage::maskSetting();
    if (!mask.ok()) return fail(usage, "quillora-tool: " + mask.fehler);

    model::flag = new model::flagrec;
    int status = usage;
    if (name == "export") status = runExport(a);
    if (name == "info") status = runInfo(a);
    if (name == "import") status = runImport(a);
    if (name == "overdue") status = runOverdue(a);
    if (name == "salvage") status = runSalvage(a);
    memo::Memo_schliessen();
    model::reset();
    return status;
}
