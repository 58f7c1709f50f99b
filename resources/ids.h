// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Command ids of the menu and the accelerator table, and control ids of the dialogs.

namespace ids {

// End codes and standard buttons.
constexpr int id_Ok = 1;
constexpr int id_Cancel = 2;

// Commands.
constexpr int cm_MDIFileNew = 24331;
constexpr int cm_MDIFileOpen = 24332;
constexpr int cm_save = 103;
constexpr int cm_FileSaveAs = 24334;
constexpr int cm_drucken = 105;
constexpr int cm_beenden = 106;
constexpr int cm_datensatz_anlegen = 107;
constexpr int cm_datensatz_aendern = 108;
constexpr int cm_datensatz_loeschen = 110;
constexpr int cm_sortieren = 111;
constexpr int cm_suchen = 112;
constexpr int cm_alle_anzeigen = 113;
constexpr int cm_options = 114;
constexpr int cm_info = 115;
// Closes the catalogue window as its close box does.
constexpr int cm_schliessen = 400;
// Commands the program added later: a new catalogue from a table of books, and the
// open catalogue written out as a table.
constexpr int cm_importieren = 420;
constexpr int cm_exportieren = 421;
// The catalogues opened last.
constexpr int cm_zuletzt_1 = 430;
constexpr int cm_zuletzt_2 = 431;
constexpr int cm_zuletzt_3 = 432;
constexpr int cm_zuletzt_4 = 433;
// The print preview of a report, and the choice of printer and paper.
constexpr int cm_seitenansicht = 434;
constexpr int cm_drucker_einrichten = 435;
// The keyboard to the filter field above the list.
constexpr int cm_filtern = 440;
// Undo and redo of the record commands and the sort.
constexpr int cm_rueckgaengig = 436;
constexpr int cm_wiederholen = 437;

// Record entry dialog "RECEINGABE".
constexpr int id_Titel = 120;
constexpr int id_Name = 121;
constexpr int id_Vorname = 122;
constexpr int id_Verlag = 123;
constexpr int id_isbn = 124;
constexpr int id_Abgdatum = 125;
constexpr int id_signatur = 126;
constexpr int id_diskriptor1 = 127;
constexpr int id_diskriptor2 = 128;
constexpr int id_diskriptor3 = 129;
constexpr int id_diskriptor4 = 130;
constexpr int id_diskriptor5 = 131;
constexpr int id_memo = 132;

// Options dialog "OPTION".
constexpr int id_Memoverzeichnis = 150;
constexpr int id_Passwort_Aendern = 151;

// Memo dialogs "MEMODIR" and "MEMO".
constexpr int id_memodir = 170;
constexpr int id_memoeingabe = 190;

// Sort dialog "SORTIERUNG".
constexpr int id_sortautor = 200;
constexpr int id_sortTitel = 201;
constexpr int id_sortabwaerts = 202;
constexpr int id_sortaufwaerts = 203;

// Print dialog "DRUCKEN".
constexpr int id_allesDrucken = 210;
constexpr int id_SucheDrucken = 211;
constexpr int id_aktiverDs = 212;
constexpr int id_aktiverDsMemo = 213;

// Search dialog "SUCHEN".
constexpr int id_suchTitel = 220;
constexpr int id_suchautor = 221;
constexpr int id_suchAbgdatum = 222;
constexpr int id_suchdiskriptor1 = 223;
constexpr int id_suchdiskriptor2 = 224;
constexpr int id_und = 225;
constexpr int id_oder = 226;

// Password dialog "ZUGANG".
constexpr int id_Passwort = 280;

// Import dialog "IMPORT": what the table becomes, and whether it can be imported.
constexpr int id_importbericht = 422;
constexpr int id_importergebnis = 423;
// The mapping of columns to fields typed by hand (Feld=Spalte, ...), and the button
// that reads the table again with it.
constexpr int id_importzuordnung = 428;
constexpr int id_importpruefen = 429;

// Export dialog "EXPORT": the kind of table, and whether the memos go with it.
constexpr int id_exportcsv = 424;
constexpr int id_exportods = 425;
constexpr int id_exportxlsx = 426;
constexpr int id_exportmemos = 427;

// Column headers of the catalogue window.
constexpr int id_Spaltenkopf = 10;

// Virtual-key codes that the program handles.
constexpr int VK_PRIOR = 0x21;  // Page Up
constexpr int VK_NEXT = 0x22;   // Page Down
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_UP = 0x26;
constexpr int VK_DOWN = 0x28;
constexpr int VK_F4 = 0x73;
constexpr int VK_F5 = 0x74;
constexpr int VK_F6 = 0x75;

}  // namespace ids
