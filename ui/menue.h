// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The five situations of the menu and the one procedure that moves it into them.

#include <cstdint>

#include "platform/platform.h"

namespace ui {

enum MenueSet : std::uint8_t {
    keinfile_offen = 0,
    keinDatensatz_angelegt = 1,
    datensatz_angelegt = 2,
    sucheein = 3,
    sucheaus = 4,
};

// Enables or grays exactly the items of the situation, in its order, and leaves the
// others as they are; then redraws the menu bar. A value outside 0 to 4 changes no
// item but still redraws.
void menue(platform::HMENU menuh, MenueSet art);

}  // namespace ui
