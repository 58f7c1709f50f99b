// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <filesystem>
#include <string>
#include <system_error>

namespace ui {

namespace {

// The raw bytes of the command-line argument that Qt decoded to arg, so that a file
// name that is not valid in the locale's encoding is still opened as given.
std::string rawArgument(int argc, char** argv, const QString& arg) {
    // Index 0, the program's own name, is not compared. When several arguments decode to the same
    // text, the last one is taken.
    for (int i = argc - 1; i > 0; --i)
        if (QString::fromLocal8Bit(argv[i]) == arg) return argv[i];
    return arg.toStdString();
}

}  // namespace

const char helpText[] =
    "Aufruf: quillora [OPTION] [DATEI]\n"
    "\n"
    "Quillora ist ein Katalog für Bücher. Ohne DATEI startet das Programm mit leerem\n"
    "Rahmenfenster. Mit DATEI, einer Katalogdatei (.lit), öffnet es diesen Katalog\n"
    "gleich beim Start, genau wie \"Datei → Öffnen\": erst wird das Passwort erfragt,\n"
    "dann werden die Datensätze geladen, und sind Bücher überfällig, bietet Quillora\n"
    "an, sie anzuzeigen. Lässt sich die Datei nicht lesen, erscheint dieselbe\n"
    "Meldung wie beim Öffnen, und das Rahmenfenster bleibt leer.\n"
    "\n"
    "Quillora zeigt immer nur einen Katalog: werden mehrere Dateien genannt, wird nur\n"
    "die erste geöffnet.\n"
    "\n"
    "Optionen:\n"
    "  -h, --help     Zeigt diese Hilfe.\n"
    "  -v, --version  Zeigt die Version.\n"
    "\n"
    "Umgebung:\n"
    "  QUILLORA_PASSWORD_MASK  Maske der Passwortverschlüsselung, zwei Hexadezimal-\n"
    "                          ziffern (01 bis 1F, 7F, 81, 8D, 8F, 90 oder 9D);\n"
    "                          ohne sie gilt 7F.\n";

// QUILLORA_VERSION is joined to its neighbours as the source is compiled, so it must be a string
// literal.
const char versionText[] =
    "Quillora, Version " QUILLORA_VERSION
    "\n"
    "Copyright (C) 2026 Die Quillora-Entwickler\n"
    "Lizenz GPLv3+: GNU GPL Version 3 oder neuer <https://gnu.org/licenses/gpl.html>.\n"
    "Dies ist freie Software: Sie dürfen sie ändern und weitergeben.\n"
    "Es gibt KEINE GARANTIE, soweit das Gesetz es zulässt.\n";

// Prints nothing and does not exit: the outcome is left to the caller in action, with file or
// error filled to match.
CommandLine parseCommandLine(int argc, char** argv) {
    QStringList args;
    // The program name goes in too, because the parser takes the first entry for it and skips it.
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    // With this mode -help means the same as --help instead of the letters h, e, l and p. In
    // return, short options cannot be joined: -hv is one unknown option named hv.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version(QStringList{"v", "version"});
    parser.addOption(help);
    parser.addOption(version);

    CommandLine cl;
    if (!parser.parse(args)) {
        const QStringList unknown = parser.unknownOptionNames();
        cl.action = CommandLine::Error;
        // Without an unknown name the fault is of another kind, such as a value given to an option
        // that takes none (--help=x), and Qt's own text describes it.
        cl.error = unknown.isEmpty() ? parser.errorText().toStdString()
                                     : "Unbekannte Option: " + unknown.join(", ").toStdString();
        return cl;
    }
    // Help is tested first, so it wins when both options are given; with either one, file names
    // are ignored.
    if (parser.isSet(help)) {
        cl.action = CommandLine::Help;
        return cl;
    }
    if (parser.isSet(version)) {
        cl.action = CommandLine::Version;
        return cl;
    }
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty()) return cl;
    // The parser only has the decoded name, and decoding can lose bytes, so the path is built from
    // the matching entry of argv.
    const std::filesystem::path given(rawArgument(argc, argv, files.first()));
    std::error_code ec;
    // The file need not exist for this. Started in /home, b.lit becomes /home/b.lit; if the
    // working directory cannot be determined, ec is set instead of an exception thrown, and the
    // name stays as given.
    std::filesystem::path full = std::filesystem::absolute(given, ec);
    cl.file = (ec ? given : full).string();
    return cl;
}

}  // namespace ui
