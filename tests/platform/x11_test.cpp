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
#include <string>
#include <vector>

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

// Runs xdotool with the arguments, as a person moves and presses the mouse.
void pointer(const std::string& arguments) {
    const std::string command = "xdotool " + arguments;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    QTest::qWait(150);
}

// A drag with the real pointer, begun on a label in the header band: the press, the
// moves with the button held and the release all reach the window, at the places in
// its client area where they happened, whatever the label under them.
TEST(X11, ADragBegunOnALabelReachesTheWindow) {
    App app;
    app.InitInstance();
    auto* child = new TWindow(app.MainWindow.get(), "a.lit");
    child->Attr.Style |= WS_MAXIMIZE;
    new TStatic(child, 10, "  Titel", 0, 1, 300, 16, 0);
    std::vector<std::string> log;
    auto note = [&log](const char* what, const Message& m) {
        log.push_back(std::string(what) + " " + std::to_string(m.x) + "," + std::to_string(m.y));
    };
    child->onMessage(WM_LBUTTONDOWN, [&](const Message& m) { note("down", m); });
    child->onMessage(WM_MOUSEMOVE, [&](const Message& m) {
        if (m.wParam & MK_LBUTTON) note("drag", m);
    });
    child->onMessage(WM_LBUTTONUP, [&](const Message& m) { note("up", m); });
    ASSERT_EQ(app.MakeWindow(std::unique_ptr<TWindow>(child)), child);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.MainWindow->widget(), 5000));
    QTest::qWait(300);
    QWidget* client = qobject_cast<QAbstractScrollArea*>(child->widget())->viewport();
    const QPoint at = client->mapToGlobal(QPoint(100, 8));
    auto place = [](QPoint p) { return std::to_string(p.x()) + " " + std::to_string(p.y()); };
    pointer("mousemove " + place(at));
    pointer("mousedown 1");
    pointer("mousemove " + place(at + QPoint(25, 1)));
    pointer("mousemove " + place(at + QPoint(60, 2)));
    pointer("mouseup 1");
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front(), "down 100,8");
    EXPECT_EQ(log[log.size() - 2], "drag 160,10");
    EXPECT_EQ(log.back(), "up 160,10");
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
