// SPDX-License-Identifier: GPL-3.0-or-later
// Every dialog template against the table it was written from: caption, place, font,
// and each control's id, kind, text and rectangle in template order.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "resources/ids.h"
#include "resources/resources.h"

namespace {

using resources::ControlKind;
using resources::Rect;
// Guards the dialog resources in two ways. A literal table is compared field by field with the
// templates found by name, so a change to a template needs the same change here. The other tests
// check rules that the table does not cover: style bits, radio groups, names for screen readers
// and lookup by name. They only read the shared templates, so they can run in any order. The short
// constants keep the rows of the table readable.
constexpr auto E = ControlKind::Edit;
constexpr auto S = ControlKind::Static;
constexpr auto P = ControlKind::PushButton;
constexpr auto R = ControlKind::RadioButton;
constexpr auto C = ControlKind::CheckBox;

struct Control {
    // Here -1 stands for statics that need no id of their own; a static can have one, as 423 in
    // IMPORT does.
    int id;
    ControlKind kind;
    std::string text;
    Rect rect;
};

struct Expected {
    std::string name;
    std::string caption;
    Rect rect;
    std::string font;
    // Compared position by position, so the rows follow the template and not the layout on screen.
    // In DRUCKEN, for example, button 213 comes after OK and Abbruch.
    std::vector<Control> controls;
};

// The two literals join into one string without a line break; the blank before the closing quote
// of the first keeps the words apart.
const std::string memodirText =
    "Der Anwendung wurde noch kein Verzeichnis zugewiesen, in der die Memos abgelegt werden "
    "können. Das Verzeichnis sollte nur von dieser Datei genutzt werden.";

// Needs one entry for each dialog, since the number of dialogs is compared too. The order of the
// dialogs is free because each is looked up by name, but the order of the controls within a dialog
// is not.
const std::vector<Expected> expected{
    {"INFO",
     "Information",
     {18, 18, 210, 127},
     "System",
     {{-1, S, "Quillora 1.0", {43, 15, 114, 8}},
      {-1, S, "Ein Katalog für Ihre Bücher", {15, 39, 125, 8}},
      {-1, S, "von", {35, 49, 40, 9}},
      {-1, S, "dem Quillora-Team", {35, 59, 82, 9}},
      {1, P, "OK", {76, 101, 50, 15}}}},
    {"RECEINGABE",
     "Datensatz eingeben",
     {13, -35, 316, 206},
     "System",
     {{120, E, "", {9, 22, 170, 12}},
      {-1, S, "Titel des Buches:", {11, 12, 91, 8}},
      {121, E, "", {9, 50, 170, 12}},
      {-1, S, "Name des Autors:", {11, 40, 73, 8}},
      {122, E, "", {186, 49, 110, 12}},
      {-1, S, "Vorname:", {189, 38, 36, 8}},
      {123, E, "", {9, 78, 170, 12}},
      {-1, S, "Verlag:", {12, 68, 32, 8}},
      {124, E, "", {186, 78, 56, 12}},
      {-1, S, "ISBN-Nummer:", {189, 68, 56, 8}},
      {126, E, "", {9, 107, 110, 12}},
      {-1, S, "Signatur:", {12, 97, 38, 8}},
      {125, E, "", {9, 137, 38, 12}},
      {-1, S, "Abgabedatum:", {11, 128, 53, 8}},
      {-1, S, "Diskriptoren:", {188, 102, 83, 8}},
      {127, E, "", {186, 112, 109, 12}},
      {128, E, "", {186, 123, 109, 12}},
      {129, E, "", {186, 134, 109, 12}},
      {130, E, "", {186, 145, 109, 12}},
      {131, E, "", {186, 156, 109, 12}},
      {1, P, "OK", {21, 184, 50, 15}},
      {2, P, "Abbruch", {240, 184, 50, 15}},
      {132, P, "Memo", {131, 184, 50, 15}}}},
    {"SUCHEN",
     "Suchen nach...",
     {0, 0, 330, 178},
     "System",
     {{220, E, "", {15, 20, 205, 12}},
      {-1, S, "Titel :", {17, 10, 53, 8}},
      {221, E, "", {15, 54, 205, 12}},
      {-1, S, "Autor :", {17, 44, 45, 8}},
      {222, E, "", {15, 88, 50, 12}},
      {-1, S, "Abgabedatum :", {17, 78, 67, 8}},
      {223, E, "", {15, 121, 126, 12}},
      {-1, S, "Diskriptoren :", {17, 111, 60, 8}},
      {224, E, "", {15, 132, 126, 12}},
      {225, R, "alle Kriterien zutreffend", {163, 116, 119, 12}},
      {226, R, "mind. ein Kriterium zutreffend", {163, 134, 136, 12}},
      {1, P, "OK", {49, 157, 50, 15}},
      {2, P, "Abbruch", {208, 158, 50, 15}}}},
    {"SORTIERUNG",
     "Sortieren nach...",
     {0, 0, 214, 87},
     "MS Sans Serif",
     {{201, R, "Titel", {26, 34, 28, 12}},
      {203, R, "aufsteigend", {116, 34, 55, 12}},
      {202, R, "absteigend", {116, 14, 64, 12}},
      {200, R, "Autor", {26, 15, 28, 12}},
      {1, P, "OK", {31, 63, 50, 15}},
      {2, P, "Abbrechen", {131, 63, 50, 15}}}},
    {"ZUGANG",
     "Zugangsprüfung",
     {46, 42, 178, 109},
     "System",
     {{-1, S, "Bitte geben Sie Ihr Passwort ein :", {18, 15, 127, 8}},
      {280, E, "", {23, 38, 96, 12}},
      {1, P, "OK", {24, 84, 50, 15}},
      {2, P, "Abbruch", {109, 84, 50, 15}}}},
    {"OPTION",
     "Optionen",
     {18, 18, 212, 111},
     "System",
     {{-1, S, "Memoverzeichnis :", {20, 13, 65, 8}},
      {150, E, "", {18, 21, 132, 12}},
      {-1, S, "Neues Passwort :", {22, 55, 95, 8}},
      {151, E, "", {20, 65, 130, 12}},
      {1, P, "OK", {27, 90, 50, 15}},
      {2, P, "Abbruch", {140, 90, 50, 15}}}},
    {"MEMO",
     "Memo - Eingabe",
     {11, 17, 276, 168},
     "System",
     {{190, E, "", {2, 1, 274, 146}},
      {1, P, "OK", {25, 150, 50, 15}},
      {2, P, "Abbruch", {188, 150, 50, 15}}}},
    {"MEMODIR",
     "Memo",
     {6, 21, 222, 124},
     "System",
     {{170, E, "", {19, 70, 145, 12}},
      {-1, S, memodirText, {8, 7, 186, 34}},
      {-1, S, "Wo sollen die Memos abgelegt werden?", {21, 60, 158, 8}},
      {1, P, "OK", {23, 102, 50, 15}},
      {2, P, "Abbruch", {139, 102, 50, 15}}}},
    {"DRUCKEN",
     "Drucken",
     {18, 18, 210, 124},
     "System",
     {{212, R, "aktiver Datensatz", {16, 55, 107, 12}},
      {211, R, "gesuchte Datensätze", {16, 34, 81, 12}},
      {210, R, "alle Datensätze", {16, 12, 72, 12}},
      {1, P, "OK", {27, 101, 50, 15}},
      {2, P, "Abbruch", {134, 102, 50, 15}},
      {213, R, "aktiver Datensatz incl. Memo", {16, 77, 148, 12}}}},
    {"IMPORT",
     "Importieren",
     {10, 10, 360, 246},
     "System",
     {{-1, S, "Aus der Tabelle wird ein neuer Katalog:", {8, 6, 200, 8}},
      {422, E, "", {8, 17, 344, 150}},
      {423, S, "", {8, 171, 344, 18}},
      {-1, S, "Spalten zuordnen (Feld=Spalte, durch Kommas getrennt):", {8, 193, 268, 8}},
      {428, E, "", {8, 203, 268, 12}},
      {429, P, "Neu prüfen", {284, 202, 68, 14}},
      {1, P, "Importieren", {90, 225, 60, 15}},
      {2, P, "Abbruch", {210, 225, 60, 15}}}},
    {"EXPORT",
     "Exportieren",
     {18, 18, 214, 116},
     "System",
     {{-1, S, "Den Katalog speichern als:", {12, 8, 150, 8}},
      {424, R, "CSV für Tabellenkalkulationen (.csv)", {16, 20, 170, 12}},
      {425, R, "OpenDocument-Tabelle (.ods)", {16, 34, 170, 12}},
      {426, R, "Excel-Tabelle (.xlsx)", {16, 48, 170, 12}},
      {427, C, "mit Memos", {16, 68, 100, 12}},
      {1, P, "OK", {27, 92, 50, 15}},
      {2, P, "Abbruch", {137, 92, 50, 15}}}},
};

// Lives in this unnamed namespace, where GoogleTest's own templates do not find it for a type from
// resources. That is why rectangles are compared inside EXPECT_TRUE and not with EXPECT_EQ.
bool operator==(Rect a, Rect b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TEST(DialogTemplates, MatchTheirTables) {
    // Together with the lookup of each distinct name below, equal counts mean that no dialog is
    // missing from the table and none is left over.
    ASSERT_EQ(resources::allDialogs().size(), expected.size());
    for (const Expected& e : expected) {
        // Adds the dialog's name to each failure reported within this pass of the loop.
        SCOPED_TRACE(e.name);
        const resources::DialogTemplate* d = resources::findDialog(e.name);
        // Has to end the test, because d is dereferenced right after it.
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->name, e.name);
        EXPECT_EQ(d->caption, e.caption);
        EXPECT_TRUE(d->rect == e.rect);
        EXPECT_EQ(d->font, e.font);
        // The same for all dialogs, so it is checked here and has no column in the table.
        EXPECT_EQ(d->pointSize, 10);
        // Both lists are indexed with the same i below, so unequal lengths must stop the test
        // first.
        ASSERT_EQ(d->controls.size(), e.controls.size());
        for (size_t i = 0; i < e.controls.size(); ++i) {
            SCOPED_TRACE("control " + std::to_string(i));
            const resources::ControlTemplate& c = d->controls[i];
            const Control& x = e.controls[i];
            EXPECT_EQ(c.id, x.id);
            EXPECT_EQ(c.kind, x.kind);
            EXPECT_EQ(c.text, x.text);
            EXPECT_TRUE(c.rect == x.rect);
        }
    }
}

// The credit block is our own wording; each line must fit its static at about four
// dialog units per character.
TEST(DialogTemplates, CreditLinesFitTheirStatics) {
    for (const auto& c : resources::findDialog("INFO")->controls) {
        // Skips the OK button; only the statics hold credit text.
        if (c.kind != ControlKind::Static) continue;
        SCOPED_TRACE(c.text);
        EXPECT_GT(std::string(c.text).size(), 0u);
        // size() counts bytes, so in UTF-8 an umlaut counts twice. "Ein Katalog für Ihre Bücher"
        // has 27 characters but 29 bytes: 29 * 4 = 116, within its width of 125 plus the 4 units
        // of tolerance.
        EXPECT_LE(std::string(c.text).size() * 4, static_cast<size_t>(c.rect.w) + 4);
    }
}

// Styles that the dialogs' behaviour depends on.
TEST(DialogTemplates, Styles) {
    // Finds a control by id and returns its style bits. An unknown id records a failure and yields
    // 0, so a required bit is then missing as well. The dialog itself must exist, as the lookup
    // result is used directly. The return type is deduced from both returns, so 0u has to be of
    // the same type as c.style.
    auto style = [](const char* dialog, int id) {
        for (const auto& c : resources::findDialog(dialog)->controls)
            if (c.id == id) return c.style;
        ADD_FAILURE() << dialog << " has no control " << id;
        return 0u;
    };
    using namespace resources;
    struct Case {
        const char* dialog;
        int id;
        // Bits that must be set; further bits on the control are not looked at.
        unsigned has;
    };
    const Case cases[] = {
        {"ZUGANG", ids::id_Passwort, Border | TabStop | AutoHScroll},
        {"RECEINGABE", ids::id_Titel, Group | Border | TabStop | AutoHScroll},
        {"RECEINGABE", ids::id_diskriptor5, Border | TabStop | AutoHScroll},
        {"OPTION", ids::id_Memoverzeichnis, AutoHScroll},
        {"OPTION", ids::id_Passwort_Aendern, AutoHScroll},
        {"MEMODIR", ids::id_memodir, Border | TabStop | AutoHScroll},
        {"MEMO", ids::id_memoeingabe,
         Multiline | WordWrap | VScroll | AutoVScroll | WantReturn | Border | TabStop},
        {"DRUCKEN", ids::id_aktiverDs, Group | TabStop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + std::to_string(c.id));
        // Masks out all other bits, so that the comparison holds exactly when each bit of has is
        // set.
        EXPECT_EQ(style(c.dialog, c.id) & c.has, c.has);
    }
    // The memo editor wraps instead of scrolling sideways.
    EXPECT_EQ(style("MEMO", ids::id_memoeingabe) & AutoHScroll, 0u);
    // The counterpart to the title field in the table above, which must carry Group.
    EXPECT_EQ(style("RECEINGABE", ids::id_Name) & Group, 0u);
}

// Which radio buttons exclude each other: per dialog, the sets of ids sharing a group,
// each with the name a screen reader gives it (its own, or its label's text).
TEST(DialogTemplates, RadioGroups) {
    using Groups = std::map<std::set<int>, std::string>;
    // Keyed by the set of button ids, so neither the group numbers nor the order of the buttons
    // matters. A dialog that is not listed is expected to have no radio groups.
    const std::map<std::string, Groups> cases = {
        {"SUCHEN", {{{ids::id_und, ids::id_oder}, "Verknüpfung der Kriterien"}}},
        {"SORTIERUNG",
         {{{ids::id_sortautor, ids::id_sortTitel}, "Sortieren nach"},
          {{ids::id_sortabwaerts, ids::id_sortaufwaerts}, "Reihenfolge"}}},
        {"DRUCKEN",
         {{{ids::id_allesDrucken, ids::id_SucheDrucken, ids::id_aktiverDs, ids::id_aktiverDsMemo},
           "Datensätze"}}},
        {"EXPORT",
         {{{ids::id_exportcsv, ids::id_exportods, ids::id_exportxlsx},
           "Den Katalog speichern als:"}}},
    };
    for (const resources::DialogTemplate* d : resources::allDialogs()) {
        SCOPED_TRACE(d->name);
        // Both maps use the group number of the template as their key: one collects the ids of the
        // buttons, the other the static text that names the group.
        std::map<int, std::set<int>> byGroup;
        std::map<int, std::string> labels;
        for (const auto& c : d->controls) {
            if (c.kind == ControlKind::Static && c.radioGroup != 0) {
                // A second static for the same group would overwrite the first in the map, so it
                // is reported before the assignment.
                EXPECT_FALSE(labels.contains(c.radioGroup)) << c.text;
                labels[c.radioGroup] = c.text;
            }
            if (c.kind != ControlKind::RadioButton) {
                // Only radio buttons and statics may belong to a group; edits, push buttons and
                // check boxes must have 0.
                if (c.kind != ControlKind::Static) {
                    EXPECT_EQ(c.radioGroup, 0);
                }
                continue;
            }
            // 0 means no group, so a radio button with 0 would exclude nothing.
            EXPECT_NE(c.radioGroup, 0);
            if (!byGroup.contains(c.radioGroup)) {
                // The first button of a group in tab order starts it.
                EXPECT_TRUE(c.style & resources::Group) << c.text;
            }
            byGroup[c.radioGroup].insert(c.id);
        }
        // Each group is named once: by its own name or by its label.
        ASSERT_EQ(d->radioGroups.size(), byGroup.size());
        Groups got;
        for (const auto& [g, members] : byGroup) {
            // Group numbers start at 1 and the list of names at 0, so group 1 has its name in
            // radioGroups[0]. A null entry means that a static names the group.
            const char* own = d->radioGroups[static_cast<size_t>(g - 1)];
            // Both sides are booleans, so unequal means exactly one of them: a group with two
            // names fails just as one with none does.
            EXPECT_NE(own != nullptr, labels.contains(g)) << "group " << g;
            // In EXPORT the name comes from the static "Den Katalog speichern als:", so a change
            // to that text has to be made in cases as well.
            got[members] = own != nullptr ? own : labels[g];
        }
        // Catches a static that names a group without any buttons.
        for (const auto& [g, text] : labels) EXPECT_TRUE(byGroup.contains(g)) << text;
        const auto want = cases.find(d->name);
        EXPECT_EQ(got, want != cases.end() ? want->second : Groups{});
    }
}

// Every field of every dialog has a name for a screen reader, and no static text
// labels two fields.
TEST(DialogTemplates, EveryFieldHasALabelOrANameAndNoLabelServesTwo) {
    for (const resources::DialogTemplate* t : resources::allDialogs()) {
        // Starts empty for each dialog, since a label number is only meaningful within its own
        // template.
        std::vector<int> labelled;
        for (size_t i = 0; i < t->controls.size(); ++i) {
            const resources::ControlTemplate& c = t->controls[i];
            const int label = resources::labelOf(*t, i);
            // Only edit fields may have a label; for any other control labelOf must answer -1.
            if (c.kind != resources::ControlKind::Edit) {
                EXPECT_EQ(label, -1) << t->name << " control " << i;
                continue;
            }
            // Exactly one of the two: a field with a label must not have a name of its own as
            // well, and a field without a label needs one.
            EXPECT_NE(label >= 0, c.name != nullptr) << t->name << " field " << c.id;
            if (label < 0) continue;
            // Looks for the label among those already taken, before it is added itself. A hit
            // means that two fields share one static.
            EXPECT_EQ(std::count(labelled.begin(), labelled.end(), label), 0)
                << t->name << " field " << c.id;
            labelled.push_back(label);
        }
    }
}

TEST(DialogTemplates, LookupIgnoresCase) {
    // The spelling asked for, then the name as the template stores it.
    const std::pair<const char*, const char*> found[] = {
        {"RecEingabe", "RECEINGABE"}, {"Suchen", "SUCHEN"}, {"Sortierung", "SORTIERUNG"},
        {"Zugang", "ZUGANG"},         {"Option", "OPTION"}, {"info", "INFO"},
        {"memodir", "MEMODIR"},       {"MeMo", "MEMO"},     {"drucken", "DRUCKEN"},
    };
    for (const auto& [asked, name] : found) {
        const auto* d = resources::findDialog(asked);
        ASSERT_NE(d, nullptr) << asked;
        EXPECT_STREQ(d->name, name);
    }
    // Apart from case the whole name must match: a part of a name, a longer one, a trailing blank
    // and an umlaut in place of its base letter all fail. MENU_1 names a menu, so it is not found
    // among the dialogs.
    for (const char* unknown : {"", "MEM", "MEMOS", "ZUGÄNG", "Zugang ", "MENU_1"})
        EXPECT_EQ(resources::findDialog(unknown), nullptr) << unknown;
}

}  // namespace
