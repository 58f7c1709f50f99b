// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What tests reach inside the platform beyond its interface: a window that cannot be
// made, how often a menu bar was redrawn, and the file dialog as the platform sets it up.

#include <string>

#include "platform/platform.h"

class QFileDialog;

namespace platform::testing {

// The next MakeWindow of a child window fails, as when its screen element cannot be made.
void failNextMakeWindow();
// How often DrawMenuBar ran for menu, also while no frame shows it.
int redrawCount(const Menu& menu);
// Sets fd up as the platform's file dialog for kind and path, without running it.
void configureFileDialog(QFileDialog& fd, FileDialogKind kind, const std::string& path);

}  // namespace platform::testing
