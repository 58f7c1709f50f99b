// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/litapp.h"

#include <memory>

#include "ui/litwindow.h"

namespace ui {

tlitapp::tlitapp() : TApplication("Zez") {
    platform::SetDesktopFileName(desktopId);
}

void tlitapp::openFile(const std::string& Datei) {
    // Before InitMainWindow has made the frame, or with a main window of another class, the cast
    // yields nullptr and the call does nothing.
    if (auto* frame = dynamic_cast<tlitwindow*>(MainWindow.get())) frame->openFile(Datei);
}

void tlitapp::InitMainWindow() {
    MainWindow = std::make_unique<tlitwindow>("Quillora", platform::LoadMenu("menu_1"));
}

void tlitapp::InitInstance() {
    TApplication::InitInstance();
    LoadAccelerators("hotkey");
}

}  // namespace ui
