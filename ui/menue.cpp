// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/menue.h"

#include <initializer_list>
#include <utility>

#include "resources/ids.h"

namespace ui {

using namespace ids;
using platform::MF_ENABLED;
using platform::MF_GRAYED;

namespace {

// Turns a situation of the catalogue into enabled and grayed menu commands. The cases are partial
// changes, not full pictures of the menu, so the result also depends on the calls before:
// importieren applies keinDatensatz_angelegt and then, once there are records, datensatz_angelegt
// on top of it. No catalogue state is read here, so the caller must pick the situation that fits.
constexpr unsigned E = MF_ENABLED;
constexpr unsigned G = MF_GRAYED;

// An id left out of the list keeps its state, which is what lets one situation build on another.
void setItems(platform::HMENU m, std::initializer_list<std::pair<int, unsigned>> items) {
    for (const auto& [id, state] : items) platform::EnableMenuItem(m, id, state);
}

}  // namespace

void menue(platform::HMENU menuh, MenueSet art) {
    switch (art) {
        case keinfile_offen:
            // Also the way back after closing, from tShowWindow::CanClose: New, Open, import and
            // the recent items return together.
            setItems(menuh, {{cm_save, G},
                             {cm_FileSaveAs, G},
                             {cm_drucken, G},
                             {cm_seitenansicht, G},
                             {cm_datensatz_anlegen, G},
                             {cm_datensatz_aendern, G},
                             {cm_datensatz_loeschen, G},
                             {cm_sortieren, G},
                             {cm_suchen, G},
                             {cm_options, G},
                             {cm_alle_anzeigen, G},
                             {cm_filtern, G},
                             {cm_MDIFileNew, E},
                             {cm_MDIFileOpen, E},
                             {cm_importieren, E},
                             {cm_exportieren, G},
                             {cm_schliessen, G},
                             {cm_rueckgaengig, G},
                             {cm_wiederholen, G},
                             {cm_zuletzt_1, E},
                             {cm_zuletzt_2, E},
                             {cm_zuletzt_3, E},
                             {cm_zuletzt_4, E}});
            break;
        case keinDatensatz_angelegt:
            // New, Open, import and the recent items go gray because the frame holds one catalogue
            // at a time. Options is enabled even without records, as the memo directory and
            // password do not depend on them.
            setItems(menuh, {{cm_save, G},
                             {cm_FileSaveAs, G},
                             {cm_drucken, G},
                             {cm_seitenansicht, G},
                             {cm_datensatz_anlegen, E},
                             {cm_MDIFileNew, G},
                             {cm_MDIFileOpen, G},
                             {cm_importieren, G},
                             {cm_exportieren, G},
                             {cm_schliessen, E},
                             {cm_zuletzt_1, G},
                             {cm_zuletzt_2, G},
                             {cm_zuletzt_3, G},
                             {cm_zuletzt_4, G},
                             {cm_datensatz_aendern, G},
                             {cm_datensatz_loeschen, G},
                             {cm_sortieren, G},
                             {cm_suchen, G},
                             {cm_filtern, G},
                             {cm_options, E}});
            break;
        case datensatz_angelegt:
            // Only enables, so it relies on keinDatensatz_angelegt having run before: adding a
            // record, closing and options get their state there.
            setItems(menuh, {{cm_sortieren, E},
                             {cm_suchen, E},
                             {cm_save, E},
                             {cm_FileSaveAs, E},
                             {cm_exportieren, E},
                             {cm_drucken, E},
                             {cm_seitenansicht, E},
                             {cm_datensatz_aendern, E},
                             {cm_datensatz_loeschen, E},
                             {cm_filtern, E}});
            break;
        case sucheein:
            // While hits are shown, cm_alle_anzeigen leads back to the full list, and sorting and
            // a new search wait until then.
            setItems(menuh, {{cm_alle_anzeigen, E},
                             {cm_drucken, E},
                             {cm_seitenansicht, E},
                             {cm_sortieren, G},
                             {cm_suchen, G}});
            break;
        case sucheaus:
            // Reverses sucheein except for printing and preview, which stay enabled for the full
            // list.
            setItems(menuh, {{cm_alle_anzeigen, G}, {cm_sortieren, E}, {cm_suchen, E}});
            break;
        default:
            break;
    }
    platform::DrawMenuBar(menuh);
}

}  // namespace ui
