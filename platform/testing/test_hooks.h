// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What tests reach inside the platform beyond its interface: a window that cannot be
// made, how often a menu bar was redrawn, and the file dialog as the platform sets it up.

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

class QFileDialog;
class QLineEdit;

namespace platform::testing {

// The next MakeWindow of a child window fails, as when its screen element cannot be made.
void failNextMakeWindow();
// How often DrawMenuBar ran for menu, also while no frame shows it.
int redrawCount(const Menu& menu);
// Sets fd up as the platform's file dialog for kind and path, without running it.
void configureFileDialog(QFileDialog& fd, FileDialogKind kind, const std::string& path);
// Drags the files (UTF-8 paths) onto the middle of the frame's window and drops them
// there, as the desktop does, and lets the frame take them; false when it refused them.
bool dropFiles(TMDIWindow& frame, const std::vector<std::string>& paths);
// The filter field above the window's rows, nullptr when it has none (yet).
QLineEdit* filterField(const TWindow& w);
// Forgets every setting of the program. The test programs keep their settings in a
// folder of their own (see usePrivateSettings), never in the user's.
void clearSettings();
// Points the settings at a new empty folder for this run of the test program; call it
// before the application object exists. The folder is removed when the program ends.
void usePrivateSettings();

// Background work waits on its thread, before it starts, until hold returns (nullptr:
// it starts at once).
void holdBackgroundWork(std::function<void()> hold);
// Runs the event loop until no Background work runs and each has handed over its
// result; false when that has not happened within a minute.
bool waitForBackgroundWork();

}  // namespace platform::testing
