// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/platform.h"

namespace ui {

// The application: the frame "Quillora" with its menu and accelerators; the frame
// holds the one catalogue of the run.
class tlitapp : public platform::TApplication {
  public:
    tlitapp();
    void InitMainWindow() override;
    void InitInstance() override;
    // Opens the catalogue named on the command line as "Datei → Öffnen" does once the
    // file is chosen.
    void openFile(const std::string& Datei);
};

// The name of the program's desktop entry and AppStream component.
constexpr const char desktopId[] = "org.quillora.Quillora";

}  // namespace ui
