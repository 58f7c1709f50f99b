// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "platform/platform.h"

namespace platform::support {

// The smallest application on the platform: the frame with the program's menu, as the
// catalogue program makes it, without any of the program's windows.
class App : public TApplication {
  public:
    App() : TApplication("Zez") {}
    void InitMainWindow() override {
        MainWindow = std::make_unique<TMDIWindow>("Quillora", LoadMenu("menu_1"));
    }
};

}  // namespace platform::support
