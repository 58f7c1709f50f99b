// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/menue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testing/test_hooks.h"
#include "resources/ids.h"
#include "tests/names.h"

using namespace ids;
using namespace ui;

namespace {

// The items in the order of this table; a string of E and G reads their states.
const int kItems[] = {cm_MDIFileNew,
                      cm_MDIFileOpen,
                      cm_save,
                      cm_FileSaveAs,
                      cm_drucken,
                      cm_beenden,
                      cm_datensatz_anlegen,
                      cm_datensatz_aendern,
                      cm_datensatz_loeschen,
                      cm_suchen,
                      cm_sortieren,
                      cm_alle_anzeigen,
                      cm_options,
                      cm_info,
                      cm_schliessen,
                      cm_importieren,
                      cm_exportieren};

// Gives one letter per item, so position i of the result stands for kItems[i]. A string that
// begins "EEGGGE" means New, Open and Exit are enabled while Save, SaveAs and Print are greyed.
std::string menuState(platform::HMENU m) {
    std::string s;
    for (int id : kItems) s += m->isEnabled(id) ? 'E' : 'G';
    return s;
}

// One row of the table. The expected string needs exactly as many letters as kItems has entries,
// 17 here, so a new item there needs a letter at the same place in each row. An empty list of
// calls checks the menu as it was loaded.
struct Sequence {
    const char* what;
    std::vector<MenueSet> calls;
    // New Open Save SaveAs Print Exit | Create Change Delete Search Sort ShowAll | Options Info
    // | Close | Import (as New) Export (as Save)
    const char* expected;
};

class MenuStateSequences : public ::testing::TestWithParam<Sequence> {};

TEST_P(MenuStateSequences, SetExactlyTheirItems) {
    std::unique_ptr<platform::Menu> m(platform::LoadMenu("menu_1"));
    ASSERT_TRUE(m);
    // The order matters, because a call touches only some items and leaves the others as the calls
    // before it set them. After keinfile_offen, datensatz_angelegt leaves Create, ShowAll, Options
    // and Close grey; on a freshly loaded menu the same call ends with every letter E.
    for (MenueSet art : GetParam().calls) menue(m.get(), art);
    EXPECT_EQ(menuState(m.get()), GetParam().expected) << GetParam().what;
}

// A freshly loaded menu is all E, so a row with a single call shows what that call greys but not
// what it enables; the longer rows show that. ShowAll, the twelfth letter, is E after sucheein
// alone, and in the Open rows sucheein turns it from G to E.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuStateSequences,
    ::testing::Values(
        Sequence{"as loaded", {}, "EEEEEEEEEEEEEEEEE"},
        Sequence{"start-up", {keinfile_offen}, "EEGGGEGGGGGGGEGEG"},
        Sequence{"keinDatensatz_angelegt alone", {keinDatensatz_angelegt}, "GGGGGEEGGGGEEEEGG"},
        Sequence{
            "datensatz_angelegt alone only enables", {datensatz_angelegt}, "EEEEEEEEEEEEEEEEE"},
        Sequence{"datensatz_angelegt after start-up",
                 {keinfile_offen, datensatz_angelegt},
                 "EEEEEEGEEEEGGEGEE"},
        Sequence{"sucheein alone", {sucheein}, "EEEEEEEEEGGEEEEEE"},
        Sequence{"sucheaus alone", {sucheaus}, "EEEEEEEEEEEGEEEEE"},
        Sequence{"New", {keinfile_offen, keinDatensatz_angelegt}, "GGGGGEEGGGGGEEEGG"},
        Sequence{"Open",
                 {keinfile_offen, keinDatensatz_angelegt, datensatz_angelegt},
                 "GGEEEEEEEEEGEEEGE"},
        Sequence{"Open showing the overdue hits",
                 {keinfile_offen, keinDatensatz_angelegt, datensatz_angelegt, sucheein},
                 "GGEEEEEEEGGEEEEGE"},
        Sequence{"show all after hits",
                 {keinfile_offen, keinDatensatz_angelegt, datensatz_angelegt, sucheein, sucheaus},
                 "GGEEEEEEEEEGEEEGE"},
        Sequence{"last record deleted while hits are shown",
                 {keinfile_offen, keinDatensatz_angelegt, datensatz_angelegt, sucheein,
                  keinDatensatz_angelegt},
                 "GGGGGEEGGGGEEEEGG"},
        Sequence{"then show all",
                 {keinfile_offen, keinDatensatz_angelegt, datensatz_angelegt, sucheein,
                  keinDatensatz_angelegt, sucheaus},
                 "GGGGGEEGGEEGEEEGG"},
        Sequence{
            "window closed",
            {keinfile_offen, keinDatensatz_angelegt, datensatz_angelegt, sucheein, keinfile_offen},
            "EEGGGEGGGGGGGEGEG"},
        Sequence{"a value outside 0 to 4 changes nothing",
                 {keinfile_offen, keinDatensatz_angelegt, MenueSet{5}, MenueSet{255}},
                 "GGGGGEEGGGGGEEEGG"}),
    testnames::by(&Sequence::what));

TEST(MenuStates, RedrawsTheMenuBarInEveryCase) {
    std::unique_ptr<platform::Menu> m(platform::LoadMenu("menu_1"));
    ASSERT_TRUE(m);
    const int before = platform::testing::redrawCount(*m);
    // 5 and 200 match no case and change no item, yet they have to redraw as well. Comparing with
    // the count taken beforehand leaves out redraws from loading, so seven calls must add exactly
    // seven.
    for (int art : {0, 1, 2, 3, 4, 5, 200}) menue(m.get(), static_cast<MenueSet>(art));
    EXPECT_EQ(platform::testing::redrawCount(*m), before + 7);
}

}  // namespace
