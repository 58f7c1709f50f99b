// quillora-tool: reads a catalogue file as the program opens it (password record,
// password, records) and writes it as CSV or shows a summary.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <cstdio>
#include <optional>
#include <string>

#include "model/cp1252.h"
#include "model/litrec.h"
#include "storage/catalogue_file.h"
#include "storage/messages.h"
#include "storage/password.h"
#include "tool/catalogue_text.h"
#include "tool/password_input.h"

namespace {

enum Exit { success = 0, usage = 1, fileError = 2, wrongPassword = 3 };

const char helpText[] =
    "Aufruf: quillora-tool [--password-stdin] BEFEHL DATEI\n"
    "\n"
    "Liest eine Quillora-Katalogdatei (.lit) so, wie das Programm sie öffnet: erst\n"
    "den Passwortsatz, dann das Passwort, dann die Datensätze.\n"
    "\n"
    "Befehle:\n"
    "  export DATEI  Schreibt den Katalog als CSV auf die Standardausgabe, in UTF-8.\n"
    "                Die erste Zeile lautet\n"
    "                Titel,Name,Vorname,Verlag,Diskriptor 1,Diskriptor 2,Diskriptor 3,\n"
    "                Diskriptor 4,Diskriptor 5,ISBN,Abgabedatum,Signatur,Memo-Nr\n"
    "                (in einer Zeile), danach folgt eine Zeile je Datensatz in der\n"
    "                Reihenfolge der Datei. Memo-Nr ist die Nummer der Memodatei\n"
    "                (0: kein Memo). Ein Feld mit Komma, Anführungszeichen oder\n"
    "                Zeilenumbruch steht in Anführungszeichen, ein Anführungszeichen\n"
    "                darin wird verdoppelt (RFC 4180). Jede Zeile endet mit LF.\n"
    "  info DATEI    Zeigt die Zahl der Datensätze, den Memo-Zähler, die Sortierung\n"
    "                (Schlüssel und Richtung) und das Memo-Verzeichnis.\n"
    "\n"
    "Optionen:\n"
    "  --password-stdin  Nimmt das Passwort aus der ersten Zeile der Standardeingabe\n"
    "                    (ohne das Zeilenende). Ohne diese Option wird am Terminal\n"
    "                    ohne Echo danach gefragt.\n"
    "  -h, --help        Zeigt diese Hilfe.\n"
    "\n"
    "Das Passwort wird wie im Programm verglichen: Groß- und Kleinschreibung zählen,\n"
    "das leere Passwort ist ein Passwort wie jedes andere.\n"
    "\n"
    "Umgebung:\n"
    "  QUILLORA_PASSWORD_MASK  Maske der Passwortverschlüsselung, zwei Hexadezimal-\n"
    "                          ziffern (01 bis 1F, 7F, 81, 8D, 8F, 90 oder 9D);\n"
    "                          ohne sie gilt 7F, wie im Programm.\n"
    "\n"
    "Rückgabewerte:\n"
    "  0  Erfolg.\n"
    "  1  Falscher Aufruf, kein Terminal für die Passwortfrage oder eine ungültige\n"
    "     QUILLORA_PASSWORD_MASK.\n"
    "  2  Die Datei ließ sich nicht lesen; die Fehlermeldung steht auf der\n"
    "     Standardfehlerausgabe, auf der Standardausgabe erscheint nichts.\n"
    "  3  Das Passwort stimmt nicht (\"Passwort stimmt nicht!\"); auf der\n"
    "     Standardausgabe erscheint nichts.\n";

int fail(int status, const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return status;
}

int usageError(const std::string& message) {
    return fail(usage, "quillora-tool: " + message + "\nHilfe: quillora-tool --help");
}

// The raw bytes of the argument that was decoded to arg, so that a file name that
// is not valid UTF-8 is still opened as given.
std::string rawArgument(int argc, char** argv, const QString& arg) {
    for (int i = argc - 1; i > 0; --i)
        if (QString::fromLocal8Bit(argv[i]) == arg) return argv[i];
    return arg.toStdString();
}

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

int run(const std::string& command, const std::string& file, bool fromStdin) {
    model::Titelarray stored{};
    storage::Code code = storage::Passwortlesen(file, stored);
    if (code != storage::ok) return fail(fileError, storage::Fehlerauswertung(code));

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
    if (code != storage::ok) return fail(fileError, storage::Fehlerauswertung(code));

    // Built whole before anything is written, so that a failure writes nothing.
    const std::string out = command == "export" ? tool::csvExport() : tool::infoText();
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
        return fail(fileError, storage::Fehlerauswertung(storage::writeError));
    return success;
}

}  // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption passwordStdin("password-stdin");
    parser.addOption(help);
    parser.addOption(passwordStdin);
    if (!parser.parse(args)) {
        const QStringList unknown = parser.unknownOptionNames();
        return usageError(unknown.isEmpty()
                              ? parser.errorText().toStdString()
                              : "Unbekannte Option: " + unknown.join(", ").toStdString());
    }
    if (parser.isSet(help)) {
        std::fputs(helpText, stdout);
        return success;
    }
    const QStringList pos = parser.positionalArguments();
    if (pos.isEmpty()) return usageError("Befehl und Datei fehlen.");
    if (pos[0] != "export" && pos[0] != "info")
        return usageError("Unbekannter Befehl: " + pos[0].toStdString());
    if (pos.size() != 2) return usageError("Nach dem Befehl wird genau eine Datei erwartet.");

    const storage::MaskSetting mask = storage::maskSetting();
    if (!mask.ok()) return fail(usage, "quillora-tool: " + mask.fehler);

    model::flag = new model::flagrec;
    const int status =
        run(pos[0].toStdString(), rawArgument(argc, argv, pos[1]), parser.isSet(passwordStdin));
    model::reset();
    return status;
}
