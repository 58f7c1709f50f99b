// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/help.h"

// Parts that several texts share.
#define PASSWORD_STDIN_OPTION                                                            \
    "  --password-stdin   Nimmt das Passwort aus der ersten Zeile der Standardeingabe\n" \
    "                     (ohne das Zeilenende). Ohne diese Option wird am Terminal\n"   \
    "                     ohne Echo danach gefragt.\n"
// Closes the option list of all six texts. It ends with a single line feed, so the text that uses
// it adds the "\n" for the blank line before its next section. The description starts after 21
// characters (2 of indent, 10 for the option, 9 spaces), the same place as in
// PASSWORD_STDIN_OPTION, where 2, 16 and 3 add up to 21. Option lines written out in the texts
// keep to that place too, so moving it means moving them all.
#define HELP_OPTION "  -h, --help         Zeigt diese Hilfe.\n"
// Goes into exportHelp alone. overdueHelp names --separator, --bom, --crlf and --output as working
// "wie bei export" without repeating them, so a change to one of these has to hold there too. An
// option that makes sense only for CSV belongs in the closing sentence as well, which lists what
// does not apply to .ods and .xlsx. Text cells matter there because a number cell would turn
// 0306406152 into 306406152. No // comment may stand between these lines: the backslash joins them
// first, and the comment would swallow the rest of the macro.
#define CSV_FORMAT                                                                        \
    "  --separator ZEICHEN  Trennt die Felder mit ZEICHEN: ',' (so ohne die Option)\n"    \
    "                     oder ';' (für Tabellenkalkulationen mit deutscher\n"           \
    "                     Einstellung).\n"                                                \
    "  --bom              Schreibt zuerst eine UTF-8-Byte-Order-Mark, an der\n"           \
    "                     Tabellenkalkulationen UTF-8 und damit die Umlaute erkennen.\n"  \
    "  --crlf             Beendet jede Zeile mit CR LF statt mit LF.\n"                   \
    "  --quote-all        Setzt jedes Feld in Anführungszeichen, nicht nur die, die\n"   \
    "                     es brauchen.\n"                                                 \
    "  --with-memos       Hängt die Spalte Memo an: der Text des Memos, seine Zeilen\n"  \
    "                     durch LF getrennt, ohne Zeilenumbruch am Ende. Leer, wenn\n"    \
    "                     der Eintrag kein Memo hat; fehlt seine Memodatei, bleibt\n"     \
    "                     sie leer, und eine Warnung auf der Standardfehlerausgabe\n"     \
    "                     nennt den Eintrag.\n"                                           \
    "  --output DATEI     Schreibt in DATEI statt auf die Standardausgabe, ganz oder\n"   \
    "                     gar nicht: eine misslungene oder abgebrochene Ausgabe\n"        \
    "                     hinterlässt keine halbe Datei, eine vorhandene DATEI bleibt\n" \
    "                     dann, wie sie war, und behält sonst ihre Rechte. DATEI ist\n"  \
    "                     nie der Katalog selbst (unter welchem Namen auch immer),\n"     \
    "                     seine Sicherung (NAME~) oder Sperrdatei. Endet DATEI\n"         \
    "                     auf .ods oder .xlsx, wird sie eine Tabelle (OpenDocument\n"     \
    "                     oder Excel) mit denselben Spalten, jede Zelle eine\n"           \
    "                     Textzelle, so dass 0306406152, 001 und 01.02.03 bleiben,\n"     \
    "                     wie sie sind; die Kopfzeile fett und fixiert. Dafür gelten\n"  \
    "                     --separator, --bom, --crlf und --quote-all nicht.\n"
// For the texts of commands that test a password against an existing catalogue: export, info and
// overdue, and for generalHelp. importHelp and salvageHelp leave it out, since the password asked
// for there is a new one, typed twice and compared with itself; what is allowed in it is another
// matter, which importHelp explains. This is a paragraph and not an option, so it has no indent,
// and the texts put a "\n" before and after it to set it off.
#define PASSWORD_CHECK                                                                    \
    "Das Passwort wird wie im Programm verglichen: Groß- und Kleinschreibung zählen,\n" \
    "das leere Passwort ist ein Passwort wie jedes andere.\n"
// Brings its own heading, "Umgebung:", so it stands as a whole section and must not be put into an
// option list; all six texts place it after their options. A second environment variable would go
// under the same heading here and so appear in every text. The hyphen after "Hexadezimal" only
// breaks the word at the line's end: rewrapping these lines means taking it out again. What an
// invalid value leads to is said under the exit statuses, because overdue gives it another number
// than export, info and import do.
#define MASK_OPTION                                                                     \
    "Umgebung:\n"                                                                       \
    "  QUILLORA_PASSWORD_MASK  Maske der Passwortverschlüsselung, zwei Hexadezimal-\n" \
    "                          ziffern (01 bis 1F, 7F, 81, 8D, 8F, 90 oder 9D);\n"      \
    "                          ohne sie gilt 7F, wie im Programm.\n"
// Shared by export, info and import. overdueHelp must not use it: there 1 means that no book is
// due, and the causes listed here count as 2. generalHelp spells its own line out to name that
// exception, and salvageHelp has its own because its only question is for a new password. A new
// cause of status 1 therefore has to be entered here, in generalHelp, and under 2 in overdueHelp,
// where it applies to them.
#define STATUS_1                                                                        \
    "  1  Falscher Aufruf, kein Terminal für die Passwortfrage oder eine ungültige\n" \
    "     QUILLORA_PASSWORD_MASK.\n"
// Only infoHelp takes this wording, since it speaks of reading alone. export and overdue can also
// fail while writing their output, and import and salvage create files, so those four describe
// their status 2 themselves. A command that gains an output file can no longer use this macro as
// it stands. The promise that nothing appears on standard output means that a command using it has
// to finish reading before it prints its first line.
#define STATUS_2_READ                                                          \
    "  2  Die Datei ließ sich nicht lesen; die Fehlermeldung steht auf der\n" \
    "     Standardfehlerausgabe, auf der Standardausgabe erscheint nichts.\n"
// Used by export, info and overdue, which open a catalogue with the password it already has. In
// importHelp and salvageHelp the same number means that the two entries of a new password differ
// or that the password is not allowed, so they word it themselves, and generalHelp gives both
// meanings. It is the last piece of each text that uses it, so its final "\n" is also what ends
// the whole help output with a complete line.
#define STATUS_3                                                             \
    "  3  Das Passwort stimmt nicht (\"Passwort stimmt nicht!\"); auf der\n" \
    "     Standardausgabe erscheint nichts.\n"
// The 13 column names of the export, broken in two only to fit a terminal; the real header is one
// line, as exportHelp says just before it. The indent of the first half comes from the "  " in
// front of the macro there, that of the second half stands in the macro itself. The same names are
// written out again in importHelp and in the message readHeader gives for an unknown header, so a
// renamed or added column has to be changed in all three. With --with-memos a 14th, Memo, follows.
#define COLUMNS                                                           \
    "Titel,Name,Vorname,Verlag,Diskriptor 1,Diskriptor 2,Diskriptor 3,\n" \
    "  Diskriptor 4,Diskriptor 5,ISBN,Abgabedatum,Signatur,Memo-Nr\n"

namespace tool {

// A const array at namespace scope is private to its source file unless declared extern before;
// the declarations in help.h do that, so without the include at the top the other files would not
// link. They also see an array without a size: sizeof works only here, and elsewhere the end is
// found by the terminating NUL. The macros expand first and the neighbouring literals then join
// into one string, so a missing "\n" at the end of a piece runs two lines together. The statuses
// here sum up those of all commands and change with them.
const char generalHelp[] =
    "Aufruf: quillora-tool BEFEHL [OPTIONEN] DATEI...\n"
    "        quillora-tool BEFEHL --help\n"
    "\n"
    "Liest und schreibt Quillora-Katalogdateien (.lit) genau so wie das Programm:\n"
    "erst den Passwortsatz, dann das Passwort, dann die Datensätze.\n"
    "\n"
    "Befehle:\n"
    "  export DATEI             Schreibt den Katalog als CSV (UTF-8, RFC 4180).\n"
    "  info DATEI               Zeigt die Zahl der Datensätze, den Memo-Zähler, die\n"
    "                           Sortierung und das Memo-Verzeichnis.\n"
    "  import TABELLE NEUEDATEI Legt aus einer Tabelle (CSV oder TSV des Exports,\n"
    "                           von Tellico, calibre, Goodreads, LibraryThing oder\n"
    "                           einer eigenen Liste) einen neuen Katalog an.\n"
    "  overdue DATEI            Listet die Bücher, deren Abgabedatum erreicht ist.\n"
    "  salvage DATEI NEUEDATEI  Rettet alle ganzen Datensätze einer beschädigten\n"
    "                           Datei in eine neue und sagt, was wo verworfen wurde.\n"
    "\n"
    "\"quillora-tool BEFEHL --help\" beschreibt einen Befehl mit allen Optionen.\n"
    "\n"
    "Optionen für alle Befehle:\n" PASSWORD_STDIN_OPTION HELP_OPTION "\n" PASSWORD_CHECK
    "\n"
    "Der Katalog wird nur zum Lesen geöffnet: export, info und overdue lesen auch\n"
    "einen Katalog, den man nicht schreiben darf (etwa auf einem schreibgeschützten\n"
    "Datenträger). Lässt er sich nicht ganz lesen, rettet salvage seine ganzen\n"
    "Datensätze. Jeder Dateiname gilt, wie er angegeben ist (ein Name ohne Pfad im\n"
    "aktuellen Ordner), und wird nie entlang $PATH gesucht.\n"
    "\n"
    "Ein Memo-Verzeichnis, das als DOS-Pfad gespeichert ist (C:\\KATALOG\\MEMOS) oder\n"
    "nicht besteht, wird wie im Programm neben der Katalogdatei gesucht, unter dem\n"
    "letzten Teil des Pfades in beliebiger Groß- und Kleinschreibung; Memodateien\n"
    "werden auch als 12.LIT gefunden. Ein relatives Memo-Verzeichnis gilt relativ zum\n"
    "Ordner der Katalogdatei.\n"
    "\n" MASK_OPTION
    "\n"
    "Rückgabewerte:\n"
    "  0  Erfolg; bei overdue: Bücher sind fällig.\n"
    "  1  Falscher Aufruf, kein Terminal für die Passwortfrage oder eine ungültige\n"
    "     QUILLORA_PASSWORD_MASK; bei overdue dagegen: kein Buch ist fällig.\n"
    "  2  Eine Datei ließ sich nicht lesen oder schreiben; die Fehlermeldung steht\n"
    "     auf der Standardfehlerausgabe. Bei overdue auch ein falscher Aufruf.\n"
    "  3  Das Passwort stimmt nicht (\"Passwort stimmt nicht!\"); bei import: die\n"
    "     beiden Eingaben stimmen nicht überein, oder das Passwort ist nicht erlaubt.\n"
    "  4  import: Zeilen der Tabelle sind fehlerhaft; nichts wurde geschrieben.\n";

// The rule for the apostrophe has two halves that need each other. A field =1+1 is written as
// '=1+1, and import takes the apostrophe off again. A field that really is 'abc is written as
// ''abc; if it went out unchanged, import would take away an apostrophe that belongs to the data.
// Further down, rows are said to go out as they are made, yet a read error is said to leave the
// output empty: both hold only if the catalogue has been read completely before the first row is
// written.
const char exportHelp[] =
    "Aufruf: quillora-tool export [OPTIONEN] DATEI\n"
    "\n"
    "Schreibt den Katalog DATEI als CSV in UTF-8 auf die Standardausgabe. Die erste\n"
    "Zeile lautet (in einer Zeile)\n"
    "  " COLUMNS
    "danach folgt eine Zeile je Datensatz in der Reihenfolge der Datei. Memo-Nr ist\n"
    "die Nummer der Memodatei (0: kein Memo). Ein Feld mit dem Trennzeichen, einem\n"
    "Anführungszeichen oder einem Zeilenumbruch steht in Anführungszeichen, ein\n"
    "Anführungszeichen darin wird verdoppelt (RFC 4180). Jede Zeile endet mit LF.\n"
    "Die Zeilen gehen hinaus, während sie entstehen.\n"
    "\n"
    "Ein Feld, das mit =, +, -, @, einem Tabulator oder CR beginnt, hielte eine\n"
    "Tabellenkalkulation für eine Formel und rechnete sie aus (auch einen Verweis,\n"
    "der Daten nach außen schickt). Es bekommt darum ein Apostroph vorangestellt,\n"
    "das LibreOffice und Excel als Text zeigen; ebenso ein Feld, das selbst mit einem\n"
    "Apostroph beginnt. import nimmt genau dieses eine Apostroph wieder weg, so dass\n"
    "export, import und wieder export Byte für Byte dasselbe ergeben.\n"
    "\n"
    "Optionen:\n" CSV_FORMAT PASSWORD_STDIN_OPTION HELP_OPTION "\n" PASSWORD_CHECK "\n" MASK_OPTION
    "\n"
    "Rückgabewerte:\n"
    "  0  Erfolg.\n" STATUS_1
    "  2  Die Datei ließ sich nicht lesen oder die Ausgabe nicht schreiben; die\n"
    "     Fehlermeldung steht auf der Standardfehlerausgabe. Ein Lesefehler lässt\n"
    "     die Ausgabe leer.\n" STATUS_3;

// Has no option of its own, so apart from its description it is put together from the shared
// pieces. Two folders can be shown because the stored one need not be the one in use, by the rule
// generalHelp gives: with C:\KATALOG\MEMOS stored, the memos are looked for in a folder named
// MEMOS, in upper or lower case, beside the catalogue file. The stored path is then shown first
// and the folder found after it; where both are the same, only the one is shown.
const char infoHelp[] =
    "Aufruf: quillora-tool info [OPTIONEN] DATEI\n"
    "\n"
    "Zeigt die Zahl der Datensätze, den Memo-Zähler, die Sortierung (Schlüssel und\n"
    "Richtung) und das Memo-Verzeichnis des Katalogs DATEI, wie es gespeichert ist,\n"
    "und dahinter den Ordner, in dem die Memos gefunden werden, wenn es ein anderer\n"
    "ist.\n"
    "\n"
    "Optionen:\n" PASSWORD_STDIN_OPTION HELP_OPTION "\n" PASSWORD_CHECK "\n" MASK_OPTION
    "\n"
    "Rückgabewerte:\n"
    "  0  Erfolg.\n" STATUS_1 STATUS_2_READ STATUS_3;

// Describes by hand what import.cpp does, so both change together: the order of encodings is that
// of decode, and the field lengths are the array sizes less one that put checks. An example of the
// lost zero is 306406152, which becomes 0306406152 because its weighted sum is then 132, or 12
// times 11. The odd pairs such as Ã¼ are meant as they stand: they are the bytes C3 BC of ü read
// as Windows-1252, and this source must stay UTF-8 to show them. --password-stdin is worded anew
// because the terminal asks twice.
const char importHelp[] =
    "Aufruf: quillora-tool import [OPTIONEN] TABELLE NEUEDATEI\n"
    "        quillora-tool import --dry-run [OPTIONEN] TABELLE\n"
    "\n"
    "Legt aus der Tabelle TABELLE (CSV, TSV, .ods oder .xlsx) den neuen Katalog\n"
    "NEUEDATEI an. Von NAME.ods und NAME.xlsx gilt das erste Blatt; eine Zahlenzelle,\n"
    "die eine führende Null verloren hat, wird wie unten gesagt behandelt. Die\n"
    "Datensätze behalten die Reihenfolge der Zeilen, und das Programm zeigt sie in\n"
    "dieser Reihenfolge von oben; die Sortierung ist die eines neuen Katalogs (nach\n"
    "Titel, kleinster Schlüssel oben).\n"
    "\n"
    "Formate (an der Kopfzeile erkannt, oder mit --format NAME angegeben):\n"
    "  quillora      die Kopfzeile des Exports: Titel,Name,Vorname,Verlag,\n"
    "                Diskriptor 1 bis Diskriptor 5,ISBN,Abgabedatum,Signatur,Memo-Nr,\n"
    "                wobei Memo-Nr fehlen und eine Spalte Memo folgen darf. Die Werte\n"
    "                werden übernommen, wie sie stehen: export, import und export\n"
    "                geben dieselben Bytes.\n"
    "  tellico       der CSV-Export von Tellico, mit deutschen (Titel, Untertitel,\n"
    "                Autor, ...) oder englischen Spaltennamen\n"
    "  calibre       der Katalog von calibre als CSV (author_sort, authors, title,\n"
    "                ...); die Kommentare als Text ohne HTML\n"
    "  goodreads     der Export der Bibliothek von Goodreads (Author l-f, ISBN13,\n"
    "                Bookshelves, My Review, ...)\n"
    "  librarything  der Export von LibraryThing als TSV oder CSV (Primary Author,\n"
    "                Publication, Tags, Other Call Number, Lending End, ...)\n"
    "  tabelle       eine Liste, deren Spalten wie die Felder heißen (Titel, Autor,\n"
    "                Verlag, ISBN, Signatur, Ausleihe bis, Schlagwörter, Notizen,\n"
    "                auch englisch), oder deren Spalten --map zuordnet\n"
    "\n"
    "So werden die Spalten zu Feldern:\n"
    "  Autoren      Eine Spalte \"Nachname, Vorname\" (Author l-f, author_sort) geht\n"
    "               vor; \"Vorname Nachname\" wird am letzten Leerzeichen geteilt. Der\n"
    "               Katalog hält einen Autor: weitere (nach ';', '&' oder \" und \")\n"
    "               fallen mit einer Warnung weg, die die Zeile nennt.\n"
    "  Schlagwörter Tags, Regale (shelves) und Themen (subjects) füllen Diskriptor 1\n"
    "               bis 5 der Reihe nach; was keinen Platz hat, nennt eine Warnung.\n"
    "  Memo         Kommentare, Rezensionen und Notizen werden mit --memo-dir das\n"
    "               Memo, durch eine Leerzeile getrennt.\n"
    "  ISBN         =\"...\", [...], Leerzeichen und Bindestriche fallen weg (im\n"
    "               Format quillora nur, wenn die ISBN sonst nicht passt); die\n"
    "               Prüfziffer von ISBN-10 und ISBN-13 wird geprüft. Neun Ziffern,\n"
    "               die mit einer vorangestellten 0 eine gültige ISBN sind, bekommen\n"
    "               die 0 zurück (eine Tabellenkalkulation hat sie genommen), mit\n"
    "               Warnung. Eine ungültige ISBN wird mit Warnung übernommen.\n"
    "  Datum        TT.MM.JJJJ, T.M.JJJJ, JJJJ-MM-TT und JJJJ/MM/TT werden TT.MM.JJ.\n"
    "               Ein Tag, den es nicht gibt (32.13.99, 31.02.26), und jede andere\n"
    "               Form werden mit Warnung übernommen; die Warnung sagt, ab wann\n"
    "               die Suche nach überfälligen Büchern das Buch meldet. Ein\n"
    "               vierstelliges Jahr, das die Suche in einem anderen Jahrhundert\n"
    "               liest, wird ebenfalls genannt.\n"
    "\n"
    "Die Kodierung ist die der Byte-Order-Mark (UTF-8, UTF-16), sonst UTF-8, wenn die\n"
    "Datei gültiges UTF-8 ist, sonst Windows-1252 (mit Hinweis). Text, der wie UTF-8\n"
    "aussieht, das als Windows-1252 gelesen wurde (Ã¼, Ã¶, Ã¤), wird gewarnt. Das\n"
    "Trennzeichen (Komma, Semikolon oder Tabulator) ergibt sich aus der Kopfzeile;\n"
    "Zeilenenden LF oder CR LF. Leere Spalten nach der letzten und ganz leere Zeilen\n"
    "werden übergangen und gezählt.\n"
    "\n"
    "Jede Zeile wird geprüft, bevor etwas geschrieben wird: jedes Feld muss in sein\n"
    "Feld der Katalogdatei passen (Titel, Name, Verlag 51 Zeichen; Vorname und\n"
    "Diskriptoren 31; ISBN 14; Abgabedatum 9; Signatur 18), Titel und Name müssen\n"
    "angegeben sein, und jedes Zeichen muss eines sein, das Windows-1252 kennt.\n"
    "Jede fehlerhafte Zeile wird mit Zeilennummer und Spalte genannt; dann wird\n"
    "nichts geschrieben.\n"
    "\n"
    "Memo-Nr wird übernommen, wie sie steht, und der Memo-Zähler auf die größte\n"
    "gesetzt; der neue Katalog hat dann kein Memo-Verzeichnis. Mit --memo-dir\n"
    "bekommen stattdessen die Zeilen mit Memo-Text die neuen Nummern 1, 2, ..., ihre\n"
    "Memodateien werden in das Verzeichnis geschrieben, und es wird das\n"
    "Memo-Verzeichnis des Katalogs.\n"
    "\n"
    "Nach dem Passwort für den neuen Katalog wird am Terminal zweimal gefragt.\n"
    "\n"
    "Optionen:\n"
    "  --format NAME      Liest TABELLE im Format NAME (siehe oben), gleich, was die\n"
    "                     Kopfzeile sagt.\n"
    "  --map ZUORDNUNG    Ordnet Spalten Feldern zu, etwa\n"
    "                     --map 'Titel=Buch,Name=Verfasser,Abgabedatum=Ausleihe bis'\n"
    "                     (Feld=Spalte, durch Kommas getrennt; Groß- und\n"
    "                     Kleinschreibung der Spalten zählt nicht). Felder: Titel,\n"
    "                     Name, Vorname, Verlag, Diskriptor 1 bis Diskriptor 5,\n"
    "                     Diskriptor (eine Liste für die freien), ISBN, Abgabedatum,\n"
    "                     Signatur, Memo. Eine Spalte für Name ohne eine für\n"
    "                     Vorname wird wie ein Autor geteilt. Andere Spalten bleiben\n"
    "                     außen vor.\n"
    "  --encoding KODIERUNG\n"
    "                     Liest TABELLE als UTF-8, UTF-16LE, UTF-16BE oder\n"
    "                     Windows-1252, statt die Kodierung herauszufinden.\n"
    "  --truncate         Kürzt ein Feld, das zu lang ist, am Ende eines Wortes, mit\n"
    "                     einer Warnung für jedes gekürzte Feld, statt die Zeile\n"
    "                     abzulehnen.\n"
    "  --dry-run          Zeigt das erkannte Format, Kodierung und Trennzeichen, was\n"
    "                     aus jeder Spalte wird, jeden Hinweis, jede Warnung und\n"
    "                     jeden Fehler und die ersten fünf Zeilen, wie sie\n"
    "                     gespeichert würden, und schreibt nichts; NEUEDATEI darf\n"
    "                     fehlen, nach keinem Passwort wird gefragt.\n"
    "  --memo-dir VERZ    Schreibt die Memos nach VERZ. VERZ wird angelegt, wenn es\n"
    "                     fehlt (sein übergeordnetes Verzeichnis muss bestehen), und\n"
    "                     darf noch keine Memodateien enthalten. Im Katalog steht es\n"
    "                     relativ zum Ordner von NEUEDATEI, wenn es relativ angegeben\n"
    "                     ist, sonst als absoluter Pfad; höchstens 51 Zeichen.\n"
    "  --password-stdin   Nimmt das Passwort aus der ersten Zeile der Standardeingabe\n"
    "                     (ohne das Zeilenende), nur einmal.\n" HELP_OPTION
    "\n"
    "Das Passwort hat höchstens 50 Zeichen, die man tippen kann (keine\n"
    "Steuerzeichen) und die Windows-1252 kennt; das leere Passwort ist erlaubt.\n"
    "\n" MASK_OPTION
    "\n"
    "Rückgabewerte:\n"
    "  0  Der Katalog wurde geschrieben (mit --dry-run: er ließe sich schreiben).\n" STATUS_1
    "  2  TABELLE ließ sich nicht lesen, NEUEDATEI besteht schon (wie bei \"Speichern\n"
    "     unter\"), VERZ ist nicht zu gebrauchen, oder das Schreiben misslang; dann\n"
    "     bleibt nichts Neues zurück.\n"
    "  3  Die beiden Passworteingaben stimmen nicht überein, oder das Passwort ist\n"
    "     nicht erlaubt.\n"
    "  4  Zeilen der Tabelle sind fehlerhaft; sie stehen auf der\n"
    "     Standardfehlerausgabe, und nichts wurde geschrieben.\n";

// The statuses are arranged for the mail example: 0 means that books were found, so the command
// after && runs only then, and a day without any ends with 1 and sends nothing. A wrong call has
// to be 2 here; as 1, which it is for the other commands, a script could not tell it from a day on
// which no book is due. That is why the text writes out its own 1 and 2 and shares only STATUS_3.
// --quote-all is not among the options taken over for --csv.
const char overdueHelp[] =
    "Aufruf: quillora-tool overdue [OPTIONEN] DATEI\n"
    "\n"
    "Listet die Bücher des Katalogs DATEI, deren Abgabedatum erreicht ist, so wie die\n"
    "Suche des Programms nach dem Öffnen sie findet (in derselben Reihenfolge). Die\n"
    "erste Zeile nennt den Tag, für den gesucht wurde:\n"
    "  Bücher mit Abgabedatum bis zum TT.MM.JJJJ:\n"
    "danach ein Buch je Zeile: Titel | Name | Vorname | Abgabedatum | Signatur. Ein\n"
    "Zeilenumbruch oder Tabulator in einem Feld wird dabei zum Leerzeichen. Für eine\n"
    "tägliche Erinnerung per Mail etwa:\n"
    "  quillora-tool overdue --password-stdin katalog.lit < pw > faellig.txt &&\n"
    "    mail -s Fällig ich < faellig.txt\n"
    "\n"
    "Optionen:\n"
    "  --date TT.MM.JJJJ  Der Tag, für den gesucht wird; ohne die Option heute.\n"
    "  --sort date        Ordnet die Bücher nach dem Abgabedatum, das früheste zuerst\n"
    "                     (ein zweistelliges Jahr in dem Jahrhundert, das die Suche\n"
    "                     ihm gibt; ein Datum, das keines ist, vor allen anderen).\n"
    "  --with-memos       Schreibt unter jedes Buch die Zeilen seines Memos, um vier\n"
    "                     Leerzeichen eingerückt (mit --csv: die Spalte Memo wie bei\n"
    "                     export). Fehlt eine Memodatei, nennt eine Warnung auf der\n"
    "                     Standardfehlerausgabe den Eintrag.\n"
    "  --csv              Schreibt die Treffer im Format von export (mit Kopfzeile,\n"
    "                     ohne die Zeile mit dem Tag); dazu gelten auch --separator,\n"
    "                     --bom, --crlf und --output wie bei export.\n" PASSWORD_STDIN_OPTION
        HELP_OPTION "\n" PASSWORD_CHECK "\n" MASK_OPTION
    "\n"
    "Rückgabewerte:\n"
    "  0  Es gibt Bücher, deren Abgabedatum erreicht ist; sie stehen auf der\n"
    "     Standardausgabe.\n"
    "  1  Kein Buch ist fällig: nur die Zeile mit dem Tag (mit --csv nur die\n"
    "     Kopfzeile) steht da.\n"
    "  2  Falscher Aufruf, kein Terminal für die Passwortfrage, eine ungültige\n"
    "     QUILLORA_PASSWORD_MASK, oder die Datei ließ sich nicht lesen oder die\n"
    "     Ausgabe nicht schreiben; die Fehlermeldung steht auf der\n"
    "     Standardfehlerausgabe.\n" STATUS_3;

// The old password is not asked for, so PASSWORD_CHECK, PASSWORD_STDIN_OPTION and STATUS_3 would
// be wrong here; a password comes in only when the password record is damaged and a new one is
// needed. The new memo counter has to lie above every rescued Memo-Nr because a number over the
// counter is itself a sign that a set is no record: with a rescued 17 and a counter of 12, another
// salvage would throw that record out. --keep-all gives up the search for gaps because each set
// then stays in its place.
const char salvageHelp[] =
    "Aufruf: quillora-tool salvage [OPTIONEN] DATEI NEUEDATEI\n"
    "\n"
    "Liest die beschädigte Katalogdatei DATEI Satz für Satz und schreibt jeden\n"
    "ganzen Datensatz, der sich lesen lässt und ein Datensatz ist, nach NEUEDATEI, in\n"
    "derselben Reihenfolge und mit demselben Passwortsatz (Passwort,\n"
    "Memo-Verzeichnis, Memo-Zähler, Sortierung); nur die Zahl der Datensätze darin\n"
    "wird die der geretteten. Der Bericht auf der Standardausgabe sagt, wie viele\n"
    "Datensätze behalten wurden und was wo verworfen wurde (mit den Bytes der Datei):\n"
    "  - Sätze, die sich nicht lesen lassen (Lesefehler), und ein am Ende\n"
    "    abgerissener Datensatz;\n"
    "  - Sätze, die kein Datensatz sind: nur Nullbytes, ein Feld ohne Ende oder mit\n"
    "    einem Steuerzeichen (außer Tabulator, CR und LF), kein Titel, oder eine\n"
    "    Memo-Nr über dem Memo-Zähler;\n"
    "  - eingefügte oder herausgeschnittene Bytes: danach sucht salvage Byte für\n"
    "    Byte die Stelle, an der wieder Datensätze beginnen, statt verschobene Sätze\n"
    "    zu lesen, und nennt die Lücke;\n"
    "  - eine falsche Zahl im Passwortsatz.\n"
    "\n"
    "DATEI wird nur gelesen, nie geschrieben. Nach einem Passwort wird nicht gefragt;\n"
    "NEUEDATEI öffnet sich mit dem alten Passwort. Lässt sich der Passwortsatz nicht\n"
    "lesen oder ist er beschädigt (ein Passwort, das man nicht tippen kann, eine\n"
    "Zahl außerhalb ihres Bereichs, Steuerzeichen im Memo-Verzeichnis), wird das\n"
    "gemeldet, und nach einem neuen Passwort für NEUEDATEI wird wie bei import\n"
    "gefragt; NEUEDATEI bekommt dann die Sortierung eines neuen Katalogs, einen\n"
    "Memo-Zähler über jeder geretteten Memo-Nr und das Memo-Verzeichnis des\n"
    "Passwortsatzes, wenn es eines ist. NEUEDATEI darf noch nicht bestehen.\n"
    "\n"
    "Optionen:\n"
    "  --keep-all         Behält auch die Sätze, die kein Datensatz sind, an ihrer\n"
    "                     Stelle (und sucht nach keiner Lücke); der Bericht nennt sie.\n"
    "  --password-stdin   Nimmt ein neues Passwort, wenn eines gebraucht wird, aus der\n"
    "                     ersten Zeile der Standardeingabe, nur einmal.\n" HELP_OPTION
    "\n" MASK_OPTION
    "\n"
    "Rückgabewerte:\n"
    "  0  NEUEDATEI wurde geschrieben; der Bericht steht auf der Standardausgabe.\n"
    "  1  Falscher Aufruf, oder kein Terminal für die Frage nach dem neuen Passwort.\n"
    "  2  DATEI ließ sich nicht öffnen oder hält nicht einmal den Passwortsatz ganz,\n"
    "     NEUEDATEI besteht schon, oder das Schreiben misslang; die Fehlermeldung\n"
    "     steht auf der Standardfehlerausgabe.\n"
    "  3  Die beiden Eingaben des neuen Passworts stimmen nicht überein, oder das\n"
    "     Passwort ist nicht erlaubt.\n";

}  // namespace tool
