// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/cli.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "memo/memo_location.h"
#include "model/cp1252.h"
#include "storage/atomic_file.h"
#include "storage/catalogue_file.h"
#include "storage/messages.h"
#include "storage/password.h"
#include "storage/sharing.h"
#include "tool/memo_text.h"
#include "tool/output.h"
#include "tool/password_input.h"
#include "tool/table_export.h"

namespace cli {

using storage::Fehlerauswertung;

const char noSheets[] = "Tabellen (.ods, .xlsx) liest und schreibt nur quillora-tool-qt.";

int fail(int status, const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return status;
}

void warn(const std::string& message) {
    std::fprintf(stderr, "Warnung: %s\n", message.c_str());
}

// The status is the command's own: 2 for overdue, 1 for the others. Before a command is known,
// a.command is empty and the hint names the general help.
int usageError(const Args& a, const std::string& message) {
    return fail(a.usageStatus, "quillora-tool: " + message + "\nHilfe: quillora-tool " +
                                   (a.command.empty() ? "" : a.command + " ") + "--help");
}

std::string utf8(std::string_view cp1252) {
    return model::cp1252ToUtf8(cp1252);
}

namespace {

// True when the typed text (UTF-8) is the stored password, compared as the password
// dialog compares it: as Windows-1252 text, byte for byte, case-sensitively.
bool passwordMatches(std::string& typed, const model::Titelarray& stored) {
    // Unscrambled in a copy, so stored stays as it was read. Both the copy and the typed text are
    // wiped before the return, so the caller's string is of no use afterwards.
    model::Titelarray plain = stored;
    storage::passwort_entschluesseln(&plain);
    // Text that Windows-1252 cannot hold gives no bytes and so counts as a wrong password, not as
    // an error of its own.
    std::optional<std::string> bytes = model::utf8ToCp1252(typed);
    storage::wipe(typed);
    bool equal = false;
    if (bytes) {
        equal = storage::samePassword(*bytes, plain);
        storage::wipe(*bytes);
    }
    storage::wipe(plain);
    return equal;
}

std::string entryName(const model::tlitrec& r) {
    return "„" + utf8(r.Titel) + "“ (" + utf8(r.Name) + ")";
}

}  // namespace

// A record numbered 0 has no memo and gives empty text without a warning. An unreadable memo gives
// empty text too, but with a warning, and the caller's run goes on.
std::string memoText(memo::MemoFiles& memos, const model::tlitrec& r, const char* without) {
    if (r.nummer == 0) return {};
    const tool::MemoText m = tool::readMemo(memos, r.nummer);
    if (m.code == storage::ok) return utf8(m.text);
    warn("Eintrag " + entryName(r) + ", Memo " + std::to_string(r.nummer) + " (" +
         memos.memoPath(r.nummer) + "): " + Fehlerauswertung(m.code) + "; " + without + ".");
    return {};
}

// The overload with the error code does not throw; if the current folder cannot be found, the name
// goes on as given. The file need not exist, so this serves output names as well.
std::string absolute(const std::string& name) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(name, ec);
    return ec ? name : full.string();
}

// Of a catalogue whose records cannot be read whole, salvage still has every whole
// record to give.
int openFailed(const std::string& file, storage::Code code, bool records) {
    std::string message = file + ": " + Fehlerauswertung(code);
    if (records && code == storage::readError)
        message += "\n" + file + " lässt sich nicht ganz lesen. \"quillora-tool salvage " + file +
                   " NEUEDATEI\" rettet jeden ganzen Datensatz in eine neue Datei.";
    return fail(fileError, message);
}

// Nothing is put into w until the password has matched. Messages name files[0], as the user typed
// it, while paths[0] is what gets opened.
int unlockCatalogue(const Args& a, Workspace& w) {
    const std::string& file = a.files[0];
    const std::string& path = a.paths[0];
    storage::PasswordRecord stored;
    storage::Code code = storage::readPasswordRecord(path, stored, storage::Access::readOnly);
    if (code != storage::ok) return openFailed(file, code);

    std::optional<std::string> typed =
        a.isSet("password-stdin") ? tool::passwordFromStdin() : tool::passwordFromTerminal();
    if (!typed) {
        storage::wipe(stored.Passwort);
        return usageError(a, "Kein Terminal für die Passwortfrage; --password-stdin benutzen.");
    }
    const bool matches = passwordMatches(*typed, stored.Passwort);
    // Wiped before the result is looked at, so that a wrong password and a right one both leave no
    // copy here.
    storage::wipe(stored.Passwort);
    if (!matches) return fail(wrongPassword, "Passwort stimmt nicht!");
    // The settings of the password record count only for whoever knows the password.
    storage::takeSettings(w.catalogue, stored);
    w.catalogue.file = file;
    w.catalogue.flag.filesavedas = true;
    return success;
}

// The password comes first: a wrong one ends the call before the records are read. Passing true to
// openFailed adds the hint at salvage when the fault is a read error.
int openCatalogue(const Args& a, Workspace& w) {
    if (const int s = unlockCatalogue(a, w); s != success) return s;
    const storage::Code code =
        storage::datei_oeffnen(w.catalogue, a.paths[0], storage::Access::readOnly);
    if (code != storage::ok) return openFailed(a.files[0], code, true);
    return success;
}

// status is written only on failure, so the caller looks at it only when no format comes back.
// Without --separator the default of CsvFormat stands.
std::optional<tool::CsvFormat> csvFormat(const Args& a, int& status) {
    tool::CsvFormat f;
    f.bom = a.isSet("bom");
    f.crlf = a.isSet("crlf");
    f.withMemos = a.isSet("with-memos");
    f.quoteAll = a.isSet("quote-all");
    if (const std::optional<std::string> s = a.value("separator")) {
        // Whole strings are compared, so an empty value or one such as ";;" is refused and the [0]
        // below has a character to take.
        if (*s != "," && *s != ";") {
            status = usageError(a, "--separator ist ',' oder ';'.");
            return std::nullopt;
        }
        f.separator = (*s)[0];
    }
    return f;
}

// The new password: once from standard input, or twice on the terminal; 0 or the
// status to end with when there is none that can be used.
int newPassword(const Args& a, model::Titelarray& buffer) {
    std::optional<std::string> typed;
    if (a.isSet("password-stdin")) {
        typed = tool::passwordFromStdin();
    } else {
        typed = tool::passwordFromTerminal("Neues Passwort: ");
        if (typed) {
            std::optional<std::string> again = tool::passwordFromTerminal("Passwort wiederholen: ");
            // A second prompt that yields nothing counts as a mismatch, not as a missing terminal.
            const bool same = again && *again == *typed;
            if (again) storage::wipe(*again);
            if (!same) {
                storage::wipe(*typed);
                return fail(wrongPassword, "Die Passwörter stimmen nicht überein.");
            }
        }
    }
    if (!typed)
        return usageError(a, "Kein Terminal für die Passwortfrage; --password-stdin benutzen.");
    std::optional<std::string> bytes = model::utf8ToCp1252(*typed);
    storage::wipe(*typed);
    // The length is counted after the conversion: an "ä" is two bytes as typed in UTF-8 but one in
    // Windows-1252, and so uses up one place.
    bool typeable =
        bytes.has_value() && bytes->size() <= static_cast<std::size_t>(storage::maxPassword);
    // The cast matters where char is signed: "ä" is 0xE4, which would be -28 there, less than
    // 0x20, and be refused as a control character.
    if (bytes)
        for (char c : *bytes)
            if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') typeable = false;
    if (!typeable) {
        if (bytes) storage::wipe(*bytes);
        return fail(wrongPassword,
                    "Das Passwort ist nicht erlaubt: höchstens " +
                        std::to_string(storage::maxPassword) +
                        " Zeichen, die Windows-1252 kennt, und keine Steuerzeichen.");
    }
    // Reached only with bytes present and no longer than maxPassword. The buffer holds the plain
    // password until passwort_verschluesseln scrambles it in place.
    model::setText(buffer, *bytes);
    storage::wipe(*bytes);
    storage::passwort_verschluesseln(&buffer);
    return success;
}

// Has to run before the output is opened. Without --output there is nothing to compare. The output
// name is made absolute first, as paths[0] already is.
int refuseOutputOverCatalogue(const Args& a) {
    const std::optional<std::string> output = a.value("output");
    if (!output) return success;
    std::string what;
    switch (tool::ownFileAt(absolute(*output), a.paths[0])) {
        case tool::OwnFile::none:
            return success;
        case tool::OwnFile::catalogue:
            what = "der Katalog " + a.files[0] + " selbst";
            break;
        case tool::OwnFile::backup:
            what = "die Sicherung des Katalogs " + a.files[0];
            break;
        case tool::OwnFile::lock:
            what = "die Sperrdatei des Katalogs " + a.files[0];
            break;
    }
    return usageError(a, "--output " + *output + " ist " + what +
                             "; dorthin schreibt quillora-tool keine Ausgabe.");
}

// Sends the records to a spreadsheet or to CSV, as the ending of --output decides. Both writers
// pull the rows through eachRead and ask memo for the text of a record's memo.
int writeCsv(const Args& a, memo::MemoFiles& memos, const tool::CsvFormat& format,
             const EachRecord& each) {
    const std::string target = a.value("output").value_or("");
    const tool::MemoOf memo = [&memos](const model::tlitrec& r) {
        return memoText(memos, r, "die Spalte Memo bleibt leer");
    };
    // The writers return one code for both sides, reading and writing. eachRead keeps the reading
    // side's code here, so that a damaged catalogue is reported by openFailed with its hint, and a
    // full disk, say, as a fault of the output. Both lambdas hold references to locals and must
    // not outlive this call.
    storage::Code read = storage::ok;
    const EachRecord eachRead = [&](const auto& row) { return read = each(row); };
    if (const std::optional<tool::SheetKind> kind = tool::sheetKindOf(target)) {
        // Refused rather than ignored, and before the target is touched. --with-memos is not in
        // the list, as it applies to spreadsheets too.
        for (const char* o : {"separator", "bom", "crlf", "quote-all"})
            if (a.isSet(o))
                return usageError(a, "--" + std::string(o) +
                                         " gilt nur für CSV, nicht für eine Tabelle (" + target +
                                         ").");
        // toolMain passes such a call to the companion before a command runs; this check keeps the
        // pointer from being followed when it is null.
        if (a.sheets == nullptr)
            return fail(fileError, "quillora-tool: " + target + ": " + noSheets);
        if (const storage::Code code =
                a.sheets->write(absolute(target), *kind, format.withMemos, eachRead, memo);
            code != storage::ok)
            return read != storage::ok
                       ? openFailed(a.files[0], read, true)
                       : fail(fileError, "Ausgabe " + target + ": " + Fehlerauswertung(code));
        return success;
    }
    // An empty target means standard output, so it is passed on as it is, not through absolute(),
    // and the messages further down leave out its name.
    tool::Output out;
    if (const storage::Code code = out.open(target.empty() ? target : absolute(target));
        code != storage::ok)
        return fail(fileError, "Ausgabe " + target + ": " + Fehlerauswertung(code));
    if (const storage::Code code = tool::writeCsv(out, format, eachRead, memo); code != storage::ok)
        return read != storage::ok
                   ? openFailed(a.files[0], read, true)
                   : fail(fileError, (target.empty() ? "" : "Ausgabe " + target + ": ") +
                                         Fehlerauswertung(code));
    return success;
}

}  // namespace cli
