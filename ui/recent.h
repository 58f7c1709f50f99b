// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The catalogues opened last, newest first, under "Datei" as &1 to &4. The list is a
// setting of the program, kept between runs; nothing of it goes into a catalogue.

#include <string>
#include <vector>

#include "platform/platform.h"

namespace ui {

constexpr std::size_t recentCount = 4;

// The list as stored, newest first, at most recentCount paths.
std::vector<std::string> recentCatalogues();
// Puts path at the top (once only) and shows the list in menu.
void rememberRecent(platform::HMENU menu, const std::string& path);
// Takes path off the list and shows the list in menu.
void forgetRecent(platform::HMENU menu, const std::string& path);
// Names the items of menu after the list and hides those it has no path for.
void showRecent(platform::HMENU menu);
// The path of a recent item's command, empty when it has none.
std::string recentFile(int command);
// The folder of the catalogue opened or saved last, where that folder still is (with
// a '/' at its end); empty when there is none. The file dialogs start there.
std::string lastCatalogueFolder();
// The file name or pattern in that folder, or as it stands without one.
std::string inLastFolder(const std::string& name);

}  // namespace ui
