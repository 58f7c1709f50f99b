// SPDX-License-Identifier: GPL-3.0-or-later
// The frame on a real X server without a window manager, where nobody but the
// program itself hands a new window the keyboard: keys typed at the X server reach
// the frame's accelerators and the new catalogue window before any click.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QTest>
#include <cstdlib>

#include "platform/platform.h"
#include "tests/platform/app.h"
#include "resources/ids.h"

namespace platform {
namespace {

using support::App;

// Types a key at the X server, as a person at the keyboard does.
void press(const char* key) {
    const std::string command = std::string("xdotool key ") + key;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    QTest::qWait(300);
}

TEST(X11, TheKeyboardWorksBeforeAnyClick) {
    App app;
    std::vector<std::string> log;
    app.InitInstance();
    app.LoadAccelerators("hotkey");
    app.MainWindow->onCommand(ids::cm_datensatz_anlegen, [&] { log.push_back("F5"); });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.MainWindow->widget(), 5000));
    EXPECT_TRUE(QTest::qWaitForWindowActive(app.MainWindow->widget(), 3000));
    press("F5");
    EXPECT_EQ(log, std::vector<std::string>{"F5"});

    // A new child window takes the keyboard: its arrow keys work at once.
    auto* child = new TWindow(app.MainWindow.get(), "a.lit");
    std::vector<unsigned> keys;
    child->onMessage(WM_KEYDOWN, [&](const Message& m) { keys.push_back(m.wParam); });
    ASSERT_EQ(app.MakeWindow(child), child);
    QTest::qWait(300);
    EXPECT_EQ(QApplication::focusWidget(), child->widget());
    press("Down");
    EXPECT_EQ(keys, std::vector<unsigned>{0x28});
}

}  // namespace
}  // namespace platform

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
