// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog templates. Rectangles are x, y, width, height in dialog units; the
// controls are listed in template order, which is also the tab order.
//
// Where a template says nothing more, a control has the usual style of its kind:
// an edit a border and a tab stop, a push button a tab stop (OK, id 1, is the
// default button, so Return confirms a dialog), a radio button a tab stop; the
// first radio button of each group also starts a group. Statics have no id.
// A template without a font of its own uses "System" 10.

#include <array>

#include "resources/ids.h"
#include "resources/tables.h"

namespace resources {
namespace {

constexpr unsigned editStyle = Border | TabStop;
constexpr unsigned lineEdit = editStyle | AutoHScroll;

constexpr ControlTemplate edit(int id, Rect r, unsigned style = lineEdit) {
    return {id, ControlKind::Edit, "", r, style, 0, nullptr};
}
// A field without a static text above it that names it, and the name a screen reader
// gives it instead.
constexpr ControlTemplate named(ControlTemplate field, const char* name) {
    field.name = name;
    return field;
}
constexpr ControlTemplate label(const char* text, Rect r, unsigned style = NoStyle) {
    return {-1, ControlKind::Static, text, r, style, 0, nullptr};
}
constexpr ControlTemplate button(int id, const char* text, Rect r) {
    return {id,
            ControlKind::PushButton,
            text,
            r,
            id == ids::id_Ok ? TabStop | DefaultButton : TabStop,
            0,
            nullptr};
}
// The static text that stands for a radio group and is its label.
constexpr ControlTemplate groupLabel(ControlTemplate text, int group) {
    text.radioGroup = group;
    return text;
}
constexpr ControlTemplate radio(int id, const char* text, Rect r, int group,
                                unsigned style = TabStop) {
    return {id, ControlKind::RadioButton, text, r, style, group, nullptr};
}
constexpr unsigned firstOfGroup = Group | TabStop;
constexpr ControlTemplate checkBox(int id, const char* text, Rect r) {
    return {id, ControlKind::CheckBox, text, r, TabStop, 0};
}

// ---- "INFO": the information dialog ---------------------------------------------
constexpr std::array infoControls{
    label("Quillora 1.0", {43, 15, 114, 8}),
    label("Ein Katalog für Ihre Bücher", {15, 39, 125, 8}),
    label("von", {35, 49, 40, 9}),
    label("dem Quillora-Team", {35, 59, 82, 9}),
    button(ids::id_Ok, "OK", {76, 101, 50, 15}),
};
constexpr DialogTemplate info{"INFO", "Information", {18, 18, 210, 127}, "System",
                              10,     infoControls};

// ---- "RECEINGABE": the record entry dialog ----------------------------------------
// Its origin lies above the parent's top edge; it is kept as given. "Diskriptoren:"
// names the first of the five descriptor fields; the others are numbered.
constexpr std::array recControls{
    edit(ids::id_Titel, {9, 22, 170, 12}, lineEdit | Group),
    label("Titel des Buches:", {11, 12, 91, 8}),
    edit(ids::id_Name, {9, 50, 170, 12}),
    label("Name des Autors:", {11, 40, 73, 8}),
    edit(ids::id_Vorname, {186, 49, 110, 12}),
    label("Vorname:", {189, 38, 36, 8}),
    edit(ids::id_Verlag, {9, 78, 170, 12}),
    label("Verlag:", {12, 68, 32, 8}),
    edit(ids::id_isbn, {186, 78, 56, 12}),
    label("ISBN-Nummer:", {189, 68, 56, 8}),
    edit(ids::id_signatur, {9, 107, 110, 12}),
    label("Signatur:", {12, 97, 38, 8}),
    edit(ids::id_Abgdatum, {9, 137, 38, 12}),
    label("Abgabedatum:", {11, 128, 53, 8}),
    label("Diskriptoren:", {188, 102, 83, 8}),
    edit(ids::id_diskriptor1, {186, 112, 109, 12}),
    named(edit(ids::id_diskriptor2, {186, 123, 109, 12}), "Diskriptor 2"),
    named(edit(ids::id_diskriptor3, {186, 134, 109, 12}), "Diskriptor 3"),
    named(edit(ids::id_diskriptor4, {186, 145, 109, 12}), "Diskriptor 4"),
    named(edit(ids::id_diskriptor5, {186, 156, 109, 12}), "Diskriptor 5"),
    button(ids::id_Ok, "OK", {21, 184, 50, 15}),
    button(ids::id_Cancel, "Abbruch", {240, 184, 50, 15}),
    button(ids::id_memo, "Memo", {131, 184, 50, 15}),
};
constexpr DialogTemplate receingabe{
    "RECEINGABE", "Datensatz eingeben", {13, -35, 316, 206}, "System", 10, recControls};

// ---- "SUCHEN": the search dialog ----------------------------------------------------
// The edits scroll horizontally so that they take as many characters as their limits
// allow, whatever the width of the characters typed. The second descriptor field has
// no label of its own.
constexpr std::array suchenControls{
    edit(ids::id_suchTitel, {15, 20, 205, 12}),
    label("Titel :", {17, 10, 53, 8}),
    edit(ids::id_suchautor, {15, 54, 205, 12}),
    label("Autor :", {17, 44, 45, 8}),
    edit(ids::id_suchAbgdatum, {15, 88, 50, 12}),
    label("Abgabedatum :", {17, 78, 67, 8}),
    edit(ids::id_suchdiskriptor1, {15, 121, 126, 12}),
    label("Diskriptoren :", {17, 111, 60, 8}),
    named(edit(ids::id_suchdiskriptor2, {15, 132, 126, 12}), "Diskriptor 2"),
    radio(ids::id_und, "alle Kriterien zutreffend", {163, 116, 119, 12}, 1, firstOfGroup),
    radio(ids::id_oder, "mind. ein Kriterium zutreffend", {163, 134, 136, 12}, 1),
    button(ids::id_Ok, "OK", {49, 157, 50, 15}),
    button(ids::id_Cancel, "Abbruch", {208, 158, 50, 15}),
};
constexpr std::array<const char*, 1> suchenGroups{"Verknüpfung der Kriterien"};
constexpr DialogTemplate suchen{"SUCHEN", "Suchen nach...", {0, 0, 330, 178}, "System",
                                10,       suchenControls,   suchenGroups};

// ---- "SORTIERUNG": the sort dialog ---------------------------------------------------
// Two groups whose buttons are interleaved in tab order: the key (group 1: "Titel",
// "Autor") and the direction (group 2: "aufsteigend", "absteigend").
constexpr std::array sortControls{
    radio(ids::id_sortTitel, "Titel", {26, 34, 28, 12}, 1, firstOfGroup),
    radio(ids::id_sortaufwaerts, "aufsteigend", {116, 34, 55, 12}, 2, firstOfGroup),
    radio(ids::id_sortabwaerts, "absteigend", {116, 14, 64, 12}, 2),
    radio(ids::id_sortautor, "Autor", {26, 15, 28, 12}, 1),
    button(ids::id_Ok, "OK", {31, 63, 50, 15}),
    button(ids::id_Cancel, "Abbrechen", {131, 63, 50, 15}),
};
constexpr std::array<const char*, 2> sortGroups{"Sortieren nach", "Reihenfolge"};
constexpr DialogTemplate sortierung{
    "SORTIERUNG", "Sortieren nach...", {0, 0, 214, 87}, "MS Sans Serif",
    10,           sortControls,        sortGroups};

// ---- "ZUGANG": the password dialog -----------------------------------------------------
// The password field scrolls horizontally, so that every password the options dialog
// can set can also be typed here.
constexpr std::array zugangControls{
    label("Bitte geben Sie Ihr Passwort ein :", {18, 15, 127, 8}),
    edit(ids::id_Passwort, {23, 38, 96, 12}),
    button(ids::id_Ok, "OK", {24, 84, 50, 15}),
    button(ids::id_Cancel, "Abbruch", {109, 84, 50, 15}),
};
constexpr DialogTemplate zugang{"ZUGANG", "Zugangsprüfung", {46, 42, 178, 109}, "System",
                                10,       zugangControls};

// ---- "OPTION": the options dialog -------------------------------------------------------
constexpr std::array optionControls{
    label("Memoverzeichnis :", {20, 13, 65, 8}),
    edit(ids::id_Memoverzeichnis, {18, 21, 132, 12}),
    label("Neues Passwort :", {22, 55, 95, 8}),
    edit(ids::id_Passwort_Aendern, {20, 65, 130, 12}),
    button(ids::id_Ok, "OK", {27, 90, 50, 15}),
    button(ids::id_Cancel, "Abbruch", {140, 90, 50, 15}),
};
constexpr DialogTemplate option{"OPTION", "Optionen", {18, 18, 212, 111},
                                "System", 10,         optionControls};

// ---- "MEMO": the memo editor -------------------------------------------------------------
constexpr std::array memoControls{
    named(edit(ids::id_memoeingabe, {2, 1, 274, 146},
               editStyle | Multiline | WordWrap | VScroll | AutoVScroll | WantReturn),
          "Memo"),
    button(ids::id_Ok, "OK", {25, 150, 50, 15}),
    button(ids::id_Cancel, "Abbruch", {188, 150, 50, 15}),
};
constexpr DialogTemplate memo{"MEMO", "Memo - Eingabe", {11, 17, 276, 168}, "System",
                              10,     memoControls};

// ---- "MEMODIR": the memo-directory prompt --------------------------------------------------
constexpr std::array memodirControls{
    edit(ids::id_memodir, {19, 70, 145, 12}),
    label("Der Anwendung wurde noch kein Verzeichnis zugewiesen, in der die Memos abgelegt "
          "werden können. Das Verzeichnis sollte nur von dieser Datei genutzt werden.",
          {8, 7, 186, 34}, LeftAligned | WordWrap),
    label("Wo sollen die Memos abgelegt werden?", {21, 60, 158, 8}, LeftAligned),
    button(ids::id_Ok, "OK", {23, 102, 50, 15}),
    button(ids::id_Cancel, "Abbruch", {139, 102, 50, 15}),
};
constexpr DialogTemplate memodir{"MEMODIR", "Memo", {6, 21, 222, 124},
                                 "System",  10,     memodirControls};

// ---- "DRUCKEN": the print dialog -----------------------------------------------------------
// One group of four; the fourth choice comes after the buttons in tab order.
constexpr std::array druckenControls{
    radio(ids::id_aktiverDs, "aktiver Datensatz", {16, 55, 107, 12}, 1, firstOfGroup),
    radio(ids::id_SucheDrucken, "gesuchte Datensätze", {16, 34, 81, 12}, 1),
    radio(ids::id_allesDrucken, "alle Datensätze", {16, 12, 72, 12}, 1),
    button(ids::id_Ok, "OK", {27, 101, 50, 15}),
    button(ids::id_Cancel, "Abbruch", {134, 102, 50, 15}),
    radio(ids::id_aktiverDsMemo, "aktiver Datensatz incl. Memo", {16, 77, 148, 12}, 1),
};
constexpr std::array<const char*, 1> druckenGroups{"Datensätze"};
constexpr DialogTemplate drucken{"DRUCKEN", "Drucken",       {18, 18, 210, 124}, "System",
                                 10,        druckenControls, druckenGroups};

// ---- "IMPORT": what a table of books becomes before it is imported ---------------------------
// The report is a read-only field, so that a long one scrolls and can be copied; the
// line below it says whether the table can be imported.
constexpr std::array importControls{
    label("Aus der Tabelle wird ein neuer Katalog:", {8, 6, 200, 8}, LeftAligned),
    edit(ids::id_importbericht, {8, 17, 344, 150}, editStyle | Multiline | WordWrap | VScroll),
    ControlTemplate{ids::id_importergebnis,
                    ControlKind::Static,
                    "",
                    {8, 171, 344, 18},
                    LeftAligned | WordWrap,
                    0},
    label("Spalten zuordnen (Feld=Spalte, durch Kommas getrennt):", {8, 193, 268, 8}, LeftAligned),
    edit(ids::id_importzuordnung, {8, 203, 268, 12}),
    button(ids::id_importpruefen, "Neu prüfen", {284, 202, 68, 14}),
    button(ids::id_Ok, "Importieren", {90, 225, 60, 15}),
    button(ids::id_Cancel, "Abbruch", {210, 225, 60, 15}),
};
constexpr DialogTemplate importDialog{"IMPORT", "Importieren", {10, 10, 360, 246}, "System",
                                      10,       importControls};

// ---- "EXPORT": the kind of table the catalogue is written out as --------------------------
constexpr std::array exportControls{
    groupLabel(label("Den Katalog speichern als:", {12, 8, 150, 8}, LeftAligned), 1),
    radio(ids::id_exportcsv, "CSV für Tabellenkalkulationen (.csv)", {16, 20, 170, 12}, 1,
          firstOfGroup),
    radio(ids::id_exportods, "OpenDocument-Tabelle (.ods)", {16, 34, 170, 12}, 1),
    radio(ids::id_exportxlsx, "Excel-Tabelle (.xlsx)", {16, 48, 170, 12}, 1),
    checkBox(ids::id_exportmemos, "mit Memos", {16, 68, 100, 12}),
    button(ids::id_Ok, "OK", {27, 92, 50, 15}),
    button(ids::id_Cancel, "Abbruch", {137, 92, 50, 15}),
};
constexpr std::array<const char*, 1> exportGroups{nullptr};  // named by its label
constexpr DialogTemplate exportDialog{"EXPORT", "Exportieren",  {18, 18, 214, 116}, "System",
                                      10,       exportControls, exportGroups};

constexpr std::array<const DialogTemplate*, 11> dialogs{
    &info, &receingabe, &suchen,  &sortierung,   &zugang,       &option,
    &memo, &memodir,    &drucken, &importDialog, &exportDialog,
};

}  // namespace

constinit const std::span<const DialogTemplate* const> dialogTable{dialogs};

}  // namespace resources
