// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu "MENU_1" and the accelerator table "HOTKEY".
// The key names in the item texts follow runs of blanks, not a tab; every item
// starts enabled (the menu states decide what can be chosen). The keys of today's
// desktops (Ctrl+S and the like) work beside the old ones and are shown by the menu
// beside their items, in the desktop's way.

#include <array>

#include "resources/ids.h"
#include "resources/tables.h"

namespace resources {
namespace {

constexpr std::array datei{
    MenuItem{ids::cm_MDIFileNew, "Neu"},
    MenuItem{ids::cm_MDIFileOpen, "&Öffnen"},
    MenuItem{ids::cm_schliessen, "S&chließen"},
    MenuItem{ids::cm_save, "&Speichern"},
    MenuItem{ids::cm_FileSaveAs, "Speichern &unter"},
    MenuItem{0, ""},
    MenuItem{ids::cm_importieren, "&Importieren…"},
    MenuItem{ids::cm_exportieren, "&Exportieren…"},
    MenuItem{0, ""},
    MenuItem{ids::cm_drucken, "&Drucken"},
    MenuItem{ids::cm_seitenansicht, "Seiten&ansicht…"},
    MenuItem{ids::cm_drucker_einrichten, "Druc&ker einrichten…"},
    MenuItem{0, ""},
    // The catalogues opened last; the program names them, and hides what it has none for.
    MenuItem{ids::cm_zuletzt_1, "&1"},
    MenuItem{ids::cm_zuletzt_2, "&2"},
    MenuItem{ids::cm_zuletzt_3, "&3"},
    MenuItem{ids::cm_zuletzt_4, "&4"},
    MenuItem{0, ""},
    MenuItem{ids::cm_beenden, "&Beenden  ALT+F4"},
};

constexpr std::array datensatz{
    // The program names the step they take back or do again after the colon.
    MenuItem{ids::cm_rueckgaengig, "&Rückgängig"},
    MenuItem{ids::cm_wiederholen, "&Wiederholen"},
    MenuItem{0, ""},
    MenuItem{ids::cm_datensatz_anlegen, "&Anlegen        F5"},
    MenuItem{ids::cm_datensatz_aendern, "&Ändern          F6"},
    MenuItem{ids::cm_datensatz_loeschen, "&Löschen"},
    MenuItem{0, ""},
    MenuItem{ids::cm_suchen, "&Suche"},
    MenuItem{ids::cm_sortieren, "S&ortieren"},
    MenuItem{ids::cm_filtern, "&Filtern"},
    MenuItem{0, ""},
    MenuItem{ids::cm_alle_anzeigen, "A&lles anzeigen"},
};

constexpr std::array extras{
    MenuItem{ids::cm_options, "&Optionen"},
    MenuItem{ids::cm_info, "&Info"},
};

constexpr std::array popups{
    Popup{"&Datei", datei},
    Popup{"D&atensatz", datensatz},
    Popup{"&Extras", extras},
};

constexpr std::array hotkeys{
    Accelerator{ids::VK_F4, Alt, ids::cm_beenden},
    Accelerator{ids::VK_F5, NoModifier, ids::cm_datensatz_anlegen},
    Accelerator{ids::VK_F6, NoModifier, ids::cm_datensatz_aendern},
    Accelerator{'N', Ctrl, ids::cm_MDIFileNew, true},
    Accelerator{'O', Ctrl, ids::cm_MDIFileOpen, true},
    Accelerator{'W', Ctrl, ids::cm_schliessen, true},
    Accelerator{ids::VK_F4, Ctrl, ids::cm_schliessen},  // as MDI windows close
    Accelerator{'S', Ctrl, ids::cm_save, true},
    Accelerator{'S', Ctrl | Shift, ids::cm_FileSaveAs, true},
    Accelerator{'P', Ctrl, ids::cm_drucken, true},
    Accelerator{'Q', Ctrl, ids::cm_beenden, true},
    Accelerator{'F', Ctrl, ids::cm_suchen, true},
    Accelerator{'K', Ctrl, ids::cm_filtern, true},
    Accelerator{'Z', Ctrl, ids::cm_rueckgaengig, true},
    Accelerator{'Y', Ctrl, ids::cm_wiederholen, true},
    Accelerator{'Z', Ctrl | Shift, ids::cm_wiederholen},  // as many desktop programs have it
};

}  // namespace

constinit const MenuTemplate mainMenu{"MENU_1", popups};
constinit const AcceleratorTable hotkeyTable{"HOTKEY", hotkeys};

}  // namespace resources
