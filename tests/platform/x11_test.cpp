// SPDX-License-Identifier: GPL-3.0-or-later
// The frame on a real X server. Without a window manager nobody but the program
// itself hands a new window the keyboard: keys typed at the X server reach the
// frame's accelerators and the new catalogue window before any click. With one
// (openbox), the frame is a window the person resizes, and what is inside follows.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <cstdlib>

#include "platform/platform.h"
#include "resources/ids.h"
#include "tests/platform/app.h"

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
    ASSERT_EQ(app.MakeWindow(std::unique_ptr<TWindow>(child)), child);
    QTest::qWait(300);
    EXPECT_EQ(QApplication::focusWidget(), child->widget());
    press("Down");
    EXPECT_EQ(keys, std::vector<unsigned>{0x28});
}

// Un-maximised and made small, the frame still shows the whole catalogue window: a
// maximised child takes the client area whenever it changes, the frame's caption names
// it as MDI frames do, and a child restored to a size of its own is kept inside.
TEST(X11WithWindowManager, TheCatalogueWindowFollowsTheFrame) {
    App app;
    app.InitInstance();
    auto* main = qobject_cast<QMainWindow*>(app.MainWindow->widget());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main, 5000));
    auto* child = new TWindow(app.MainWindow.get(), "/home/leser/k.lit");
    child->Attr.Style |= WS_MAXIMIZE | WS_VSCROLL | WS_HSCROLL;
    ASSERT_EQ(app.MakeWindow(std::unique_ptr<TWindow>(child)), child);
    auto* area = qobject_cast<QMdiArea*>(main->centralWidget());
    auto* sub = qobject_cast<QMdiSubWindow*>(child->widget()->parentWidget());
    ASSERT_NE(sub, nullptr);
    QTest::qWait(300);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(main->windowTitle(), "Quillora - [/home/leser/k.lit]");

    main->showNormal();
    QTest::qWait(300);
    main->resize(820, 580);
    QTest::qWait(500);
    EXPECT_LE(main->width(), 820);
    EXPECT_EQ(sub->geometry(), area->viewport()->rect());
    EXPECT_EQ(main->windowTitle(), "Quillora - [/home/leser/k.lit]");

    sub->showNormal();
    sub->setGeometry(100, 50, 700, 450);
    main->resize(600, 400);
    QTest::qWait(500);
    EXPECT_TRUE(area->viewport()->rect().contains(sub->geometry()))
        << sub->geometry().x() << "," << sub->geometry().y() << " " << sub->width() << "x"
        << sub->height() << " in " << area->viewport()->width() << "x"
        << area->viewport()->height();
    EXPECT_EQ(main->windowTitle(), "Quillora");
}

}  // namespace
}  // namespace platform

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
