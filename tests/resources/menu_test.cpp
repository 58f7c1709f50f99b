// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu and the accelerator table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/ids.h"
#include "resources/resources.h"

namespace {

// Compares the main menu and the accelerator table with literal lists, entry by entry and in
// order. Each test fetches its resource by name, stops if there is none, checks the sizes and only
// then walks both lists with one index. A last test covers the lookup itself. A new command, key
// or separator therefore needs a matching row at the same place here.
struct Item {
    int id;
    std::string text;
};

TEST(MenuTemplate, PopupsAndItemsInOrder) {
    // Rows with id 0 and an empty text separate groups of commands and count as items, so leaving
    // one out shifts all that follow. The texts are compared exactly, including the & before the
    // access key and the blanks in front of F5 and F6.
    const std::vector<std::pair<std::string, std::vector<Item>>> want{
        {"&Datei",
         {{24331, "Neu"},
          {24332, "&Öffnen"},
          {400, "S&chließen"},
          {103, "&Speichern"},
          {24334, "Speichern &unter"},
          {0, ""},
          {420, "&Importieren…"},
          {421, "&Exportieren…"},
          {0, ""},
          {105, "&Drucken"},
          {434, "Seiten&ansicht…"},
          {435, "Druc&ker einrichten…"},
          {0, ""},
          {430, "&1"},
          {431, "&2"},
          {432, "&3"},
          {433, "&4"},
          {0, ""},
          {106, "&Beenden  ALT+F4"}}},
        {"D&atensatz",
         {{436, "&Rückgängig"},
          {437, "&Wiederholen"},
          {0, ""},
          {107, "&Anlegen        F5"},
          {108, "&Ändern          F6"},
          {110, "&Löschen"},
          {0, ""},
          {112, "&Suche"},
          {111, "S&ortieren"},
          {440, "&Filtern"},
          {0, ""},
          {113, "A&lles anzeigen"}}},
        {"&Extras", {{114, "&Optionen"}, {115, "&Info"}}},
    };
    // Asked for in small letters; the check of the name shows that the stored spelling comes back.
    const resources::MenuTemplate* m = resources::findMenu("menu_1");
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->name, "MENU_1");
    ASSERT_EQ(m->popups.size(), want.size());
    for (size_t p = 0; p < want.size(); ++p) {
        SCOPED_TRACE(want[p].first);
        EXPECT_EQ(m->popups[p].text, want[p].first);
        // Keeps the index below within both lists; the trace above names the popup that differs.
        ASSERT_EQ(m->popups[p].items.size(), want[p].second.size());
        for (size_t i = 0; i < want[p].second.size(); ++i) {
            EXPECT_EQ(m->popups[p].items[i].id, want[p].second[i].id) << i;
            EXPECT_EQ(m->popups[p].items[i].text, want[p].second[i].text) << i;
        }
    }
}

TEST(MenuTemplate, Accelerators) {
    using resources::Alt;
    using resources::Ctrl;
    using resources::NoModifier;
    using resources::Shift;
    const resources::AcceleratorTable* t = resources::findAccelerators("hotkey");
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->name, "HOTKEY");
    // The fourth value is shownInMenu; rows without it take the default of the type. Where a
    // command has two keys, one row sets it: closing shows Ctrl+W and not Ctrl+F4, quitting shows
    // Ctrl+Q and not Alt+F4.
    const std::vector<resources::Accelerator> want{
        {ids::VK_F4, Alt, ids::cm_beenden},
        {ids::VK_F5, NoModifier, ids::cm_datensatz_anlegen},
        {ids::VK_F6, NoModifier, ids::cm_datensatz_aendern},
        {'N', Ctrl, ids::cm_MDIFileNew, true},
        {'O', Ctrl, ids::cm_MDIFileOpen, true},
        {'W', Ctrl, ids::cm_schliessen, true},
        {ids::VK_F4, Ctrl, ids::cm_schliessen},
        {'S', Ctrl, ids::cm_save, true},
        {'S', Ctrl | Shift, ids::cm_FileSaveAs, true},
        {'P', Ctrl, ids::cm_drucken, true},
        {'Q', Ctrl, ids::cm_beenden, true},
        {'F', Ctrl, ids::cm_suchen, true},
        {'K', Ctrl, ids::cm_filtern, true},
        {'Z', Ctrl, ids::cm_rueckgaengig, true},
        {'Y', Ctrl, ids::cm_wiederholen, true},
        {'Z', Ctrl | Shift, ids::cm_wiederholen},
    };
    ASSERT_EQ(t->entries.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(t->entries[i].virtualKey, want[i].virtualKey) << i;
        // Compared as a whole, so Ctrl+S and Ctrl+Shift+S are separate entries with separate
        // commands.
        EXPECT_EQ(t->entries[i].modifiers, want[i].modifiers) << i;
        EXPECT_EQ(t->entries[i].command, want[i].command) << i;
        EXPECT_EQ(t->entries[i].shownInMenu, want[i].shownInMenu) << i;
    }
}

TEST(MenuTemplate, LookupByName) {
    EXPECT_NE(resources::findMenu("MENU_1"), nullptr);
    EXPECT_NE(resources::findMenu("Menu_1"), nullptr);
    EXPECT_NE(resources::findAccelerators("HotKey"), nullptr);
    // Menus and accelerator tables are looked up separately, so HOTKEY is no menu and, below,
    // MENU_1 is no accelerator table. Parts of a name and a trailing blank do not match either.
    for (const char* unknown : {"", "MENU", "MENU_2", "MENU_1 ", "HOTKEY"})
        EXPECT_EQ(resources::findMenu(unknown), nullptr) << unknown;
    for (const char* unknown : {"", "HOTKEYS", "MENU_1"})
        EXPECT_EQ(resources::findAccelerators(unknown), nullptr) << unknown;
}

}  // namespace
