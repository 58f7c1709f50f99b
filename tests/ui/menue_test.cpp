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
                      cm_schliessen};

std::string menuState(platform::HMENU m) {
    std::string s;
    for (int id : kItems) s += m->isEnabled(id) ? 'E' : 'G';
    return s;
}

struct Sequence {
    const char* what;
    std::vector<MenueSet> calls;
    // New Open Save SaveAs Print Exit | Create Change Delete Search Sort ShowAll | Options Info
    // | Close
    const char* expected;
};

class MenuStateSequences : public ::testing::TestWithParam<Sequence> {};

TEST_P(MenuStateSequences, SetExactlyTheirItems) {
    std::unique_ptr<platform::Menu> m(platform::LoadMenu("menu_1"));
    ASSERT_TRUE(m);
    for (MenueSet art : GetParam().calls) menue(m.get(), art);
    EXPECT_EQ(menuState(m.get()), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuStateSequences,
    ::testing::Values(
        Sequence{"as loaded", {}, "EEEEEEEEEEEEEEE"},
        Sequence{"start-up", {keinfile_offen}, "EEGGGEGGGGGGGEG"},
        Sequence{"keinDatensatz_angelegt alone", {keinDatensatz_angelegt}, "GGGGGEEGGGGEEEE"},
        Sequence{"datensatz_angelegt alone only enables", {datensatz_angelegt}, "EEEEEEEEEEEEEEE"},
        Sequence{"datensatz_angelegt after start-up",
                 {keinfile_offen, datensatz_angelegt},
                 "EEEEEEGEEEEGGEG"},
        Sequence{"sucheein alone", {sucheein}, "EEEEEEEEEGGEEEE"},
        Sequence{"sucheaus alone", {sucheaus}, "EEEEEEEEEEEGEEE"},
        Sequence{"New", {keinfile_offen, keinDatensatz_angelegt}, "GGGGGEEGGGGGEEE"},
        Sequence{"Open",
                 {keinfile_offen, keinDatensatz_angelegt, datensatz_angelegt},
                 "GGEEEEEEEEEGEEE"},
        Sequence{"Open showing the overdue hits",
                 {keinfile_offen, keinDatensatz_angelegt, datensatz_angelegt, sucheein},
                 "GGEEEEEEEGGEEEE"},
        Sequence{"show all after hits",
                 {keinfile_offen, keinDatensatz_angelegt, datensatz_angelegt, sucheein, sucheaus},
                 "GGEEEEEEEEEGEEE"},
        Sequence{"last record deleted while hits are shown",
                 {keinfile_offen, keinDatensatz_angelegt, datensatz_angelegt, sucheein,
                  keinDatensatz_angelegt},
                 "GGGGGEEGGGGEEEE"},
        Sequence{"then show all",
                 {keinfile_offen, keinDatensatz_angelegt, datensatz_angelegt, sucheein,
                  keinDatensatz_angelegt, sucheaus},
                 "GGGGGEEGGEEGEEE"},
        Sequence{
            "window closed",
            {keinfile_offen, keinDatensatz_angelegt, datensatz_angelegt, sucheein, keinfile_offen},
            "EEGGGEGGGGGGGEG"},
        Sequence{"a value outside 0 to 4 changes nothing",
                 {keinfile_offen, keinDatensatz_angelegt, MenueSet{5}, MenueSet{255}},
                 "GGGGGEEGGGGGEEE"}),
    testnames::by(&Sequence::what));

TEST(MenuStates, RedrawsTheMenuBarInEveryCase) {
    std::unique_ptr<platform::Menu> m(platform::LoadMenu("menu_1"));
    ASSERT_TRUE(m);
    const int before = platform::testing::redrawCount(*m);
    for (int art : {0, 1, 2, 3, 4, 5, 200}) menue(m.get(), static_cast<MenueSet>(art));
    EXPECT_EQ(platform::testing::redrawCount(*m), before + 7);
}

}  // namespace
