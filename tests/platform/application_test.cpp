// SPDX-License-Identifier: GPL-3.0-or-later
// The application, its frame and MDI children, command routing and the scroller.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>

#include "platform/platform.h"
#include "platform/testing/recording_dc.h"
#include "platform/testing/scripted_user.h"
#include "platform/testing/test_hooks.h"
#include "resources/ids.h"
#include "tests/platform/app.h"

namespace platform {
namespace {

using support::App;

// An MDI child whose consent to closing is set by the test and whose end can be counted. The
// counter is static and runs on through all tests of the process, so tests compare it with a value
// taken beforehand.
class Child : public TWindow {
  public:
    using TWindow::TWindow;
    bool CanClose() override { return mayClose; }
    ~Child() override { ++destroyed; }
    bool mayClose = true;
    static inline int destroyed = 0;
};

class Frame : public ::testing::Test {
  protected:
    void SetUp() override {
        // Qt allows no widget before its application object exists, so this comes ahead of
        // InitInstance, which makes the frame through App::InitMainWindow.
        testing::ensureQtApp();
        app.InitInstance();
        // Borrowed: the application keeps the frame in its unique_ptr, and the pointer is good
        // only as long as app holds it.
        frame = app.MainWindow.get();
        ASSERT_NE(frame, nullptr);
    }
    // Gives up ownership to the application and returns a plain pointer for the test to use, which
    // dangles once the child is closed and destroyed. The style is set first because MakeWindow
    // makes the scroll bar from it.
    Child* makeChild() {
        auto* c = new Child(frame, "Noname.lit");
        c->Attr.Style |= WS_VSCROLL;
        return static_cast<Child*>(app.MakeWindow(std::unique_ptr<TWindow>(c)));
    }
    App app;
    TMDIWindow* frame = nullptr;
    std::vector<std::string> log;
};

TEST_F(Frame, IsAMainWindowWithTheMenuAndAnMdiArea) {
    auto* main = qobject_cast<QMainWindow*>(frame->widget());
    ASSERT_NE(main, nullptr);
    EXPECT_NE(qobject_cast<QMdiArea*>(main->centralWidget()), nullptr);
    EXPECT_EQ(main->windowTitle(), "Quillora");
    ASSERT_EQ(main->menuBar()->actions().size(), 3);
    EXPECT_EQ(main->menuBar()->actions()[0]->text(), "&Datei");
    EXPECT_TRUE(frame->menu()->contains(ids::cm_save));
}

// cm_save has a handler in both windows and only the child's runs; cm_info falls through to the
// frame; cm_suchen has none in either, so sendCommand returns false.
TEST_F(Frame, CommandsGoToTheActiveChildThenUpToTheFrame) {
    Child* c = makeChild();
    ASSERT_NE(c, nullptr);
    frame->onCommand(ids::cm_save, [&] { log.push_back("frame save"); });
    frame->onCommand(ids::cm_info, [&] { log.push_back("frame info"); });
    c->onCommand(ids::cm_save, [&] { log.push_back("child save"); });
    EXPECT_TRUE(app.sendCommand(ids::cm_save));
    EXPECT_TRUE(app.sendCommand(ids::cm_info));
    EXPECT_FALSE(app.sendCommand(ids::cm_suchen));
    EXPECT_EQ(log, (std::vector<std::string>{"child save", "frame info"}));
}

TEST_F(Frame, AGrayedItemsCommandIsNotSentByMenuOrKey) {
    frame->onCommand(ids::cm_datensatz_anlegen, [&] { log.push_back("anlegen"); });
    frame->onCommand(ids::cm_beenden, [&] { log.push_back("beenden"); });
    app.LoadAccelerators("hotkey");
    makeChild();  // keys go to the frame's window whichever child has the focus
    auto* main = frame->widget();
    // Without an active window no widget has the focus, and focusWidget() below would give null to
    // keyClick.
    QApplication::setActiveWindow(main);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::AltModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    // From here on neither F5 nor a direct sendCommand may reach the handler, so "anlegen" stands
    // in the log just once, from the F5 before.
    EnableMenuItem(frame->menu(), ids::cm_datensatz_anlegen, MF_GRAYED);
    DrawMenuBar(frame);
    QTest::keyClick(main, Qt::Key_F5);
    EXPECT_FALSE(app.sendCommand(ids::cm_datensatz_anlegen));
    EXPECT_EQ(log, (std::vector<std::string>{"beenden", "anlegen"}));
    EXPECT_FALSE(frame->menu()->isEnabled(ids::cm_datensatz_anlegen));
    // Graying the item and DrawMenuBar together come to one redraw.
    EXPECT_EQ(platform::testing::redrawCount(*frame->menu()), 1);
}

TEST_F(Frame, MakeWindowMakesAnMdiChildWithItsScrollBarAndLabels) {
    auto* c = new Child(frame, "Noname.lit");
    c->Attr.Style |= WS_VSCROLL;
    // The label is attached through the parent it is given, before the window has a screen
    // element; MakeWindow then makes both, and the label turns up in the viewport.
    new TStatic(c, ids::id_Spaltenkopf, "  Titel", 0, 1, 100, 16, 0);
    ASSERT_EQ(app.MakeWindow(std::unique_ptr<TWindow>(c)), c);
    ASSERT_EQ(frame->children(), std::vector<TWindow*>{c});
    auto* area =
        qobject_cast<QMdiArea*>(qobject_cast<QMainWindow*>(frame->widget())->centralWidget());
    ASSERT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(area->subWindowList()[0]->windowTitle(), "Noname.lit");
    auto* view = qobject_cast<QAbstractScrollArea*>(c->widget());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The style asks for WS_VSCROLL alone, so the horizontal bar stays away.
    EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    auto labels = view->viewport()->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->geometry(), QRect(0, 1, 100, 16));
}

TEST_F(Frame, CaptionsShowWindows1252TextAndUtf8Paths) {
    Child* c = makeChild();
    auto* sub = c->widget()->parentWidget();
    // The same ü comes once as the single byte FC and once as the UTF-8 pair C3 BC, and both must
    // show alike. The literals are split after the escape because the c of "cher" is a hex digit
    // and would be read as part of it.
    for (const auto& [bytes, shown] : std::vector<std::pair<std::string, QString>>{
             {"Noname.lit", "Noname.lit"},
             {"B\xfc"
              "cher.lit",
              QString::fromUtf8("Bücher.lit")},
             {"/home/leser/B\xc3\xbc"
              "cher.lit",
              QString::fromUtf8("/home/leser/Bücher.lit")}}) {
        c->SetCaption(bytes);
        EXPECT_EQ(sub->windowTitle(), shown);
        // caption() returns the bytes as they were set, not the converted title.
        EXPECT_EQ(c->caption(), bytes);
    }
}

// Closing is tried in three ways, by the child itself, through the frame and by the close box, and
// a refusal from CanClose must stop each of them.
TEST_F(Frame, CloseWindowAsksCanCloseAndDestroysTheChild) {
    Child* c = makeChild();
    const int before = Child::destroyed;
    c->mayClose = false;
    c->CloseWindow();
    frame->CloseWindow();                  // the frame asks its child
    c->widget()->parentWidget()->close();  // the child's close box
    // Qt puts off such deletions until control returns to an event loop, and none runs here.
    // Without this line the count would stay the same even if the child had been closed wrongly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // closed windows go
    EXPECT_EQ(Child::destroyed, before);
    EXPECT_TRUE(frame->widget()->isVisible());

    c->mayClose = true;
    c->CloseWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // closed windows go
    EXPECT_EQ(Child::destroyed, before + 1);
    EXPECT_TRUE(frame->children().empty());
}

TEST_F(Frame, ClosingTheFrameClosesItsChildrenOnceAllAgree) {
    makeChild();
    const int before = Child::destroyed;
    // Closes the Qt widget directly, as the window's close box would, instead of calling
    // CloseWindow. The child agrees by default, so it goes with the frame.
    frame->widget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // closed windows go
    EXPECT_EQ(Child::destroyed, before + 1);
    EXPECT_FALSE(frame->widget()->isVisible());
    EXPECT_EQ(app.Run(), 0);  // the loop does not start for a closed frame
}

TEST_F(Frame, AWindowThatCannotBeMadeIsReportedAndReleased) {
    // The expected message is scripted before MakeWindow, which reports the failure while it runs.
    testing::ScriptedUser person;
    person.expectMessage("Das Fenster kann nicht erstellt werden.", "Fehler", MB_OK | MB_ICONHAND);
    TWindow orphan(nullptr, "x");  // a parent that has no screen element
    // The orphan is a plain TWindow and does not count here, so the rise by one is the refused
    // child, released by MakeWindow as its owner.
    const int before = Child::destroyed;
    EXPECT_EQ(app.MakeWindow(std::make_unique<Child>(&orphan, "y")), nullptr);
    EXPECT_EQ(Child::destroyed, before + 1);
}

TEST_F(Frame, KeysAndClicksReachTheHandlerTable) {
    Child* c = makeChild();
    std::vector<unsigned> keys;
    Message click;
    c->onMessage(WM_KEYDOWN, [&](const Message& m) { keys.push_back(m.wParam); });
    c->onMessage(WM_LBUTTONDOWN, [&](const Message& m) { click = m; });
    auto* view = qobject_cast<QAbstractScrollArea*>(c->widget());
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Up);
    // Clicks go to the viewport, since a scroll area receives its mouse events there, and the
    // handler's x and y are the viewport's.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(40, 70));
    // The handler gets Windows virtual key codes, not Qt's: 0x28 for Down and 0x26 for Up.
    EXPECT_EQ(keys, (std::vector<unsigned>{0x28, 0x26}));
    EXPECT_EQ(click.x, 40);
    EXPECT_EQ(click.y, 70);

    // A typed letter comes as its key and then as its character, in Windows-1252, with
    // a time that goes forward; Ctrl and Alt type no character.
    std::vector<Message> chars;
    c->onMessage(WM_CHAR, [&](const Message& m) { chars.push_back(m); });
    keys.clear();
    QTest::keyClick(view, Qt::Key_A, Qt::NoModifier);
    // Built by hand so that the event carries the text ä, which must arrive as the one byte E4 and
    // not as its two UTF-8 bytes.
    QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_Adiaeresis, Qt::NoModifier, QString::fromUtf8("ä"));
    QApplication::sendEvent(view, &umlaut);
    QTest::keyClick(view, Qt::Key_B, Qt::ControlModifier);
    // Three letters were pressed but Ctrl+B adds no character. Fatal on failure, as the lines
    // below index into the vector.
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].wParam, unsigned('a'));
    EXPECT_EQ(chars[1].wParam, 0xE4u);
    EXPECT_GT(chars[0].time, 0u);
    EXPECT_GE(chars[1].time, chars[0].time);
    // A letter's key code is that of its capital, whatever character the key types.
    EXPECT_EQ(keys.front(), unsigned('A'));
}

TEST_F(Frame, ScrollerKeepsItsPositionWithinTheRange) {
    Child* c = makeChild();
    c->Scroller = std::make_unique<TScroller>(c, 30, 20, 0, 10);
    TScroller& s = *c->Scroller;
    s.YBand = 20;
    // A band of 20 pixels and three whole rows of 20 below it (and part of a fourth):
    // the position ends where the last unit is the last whole one shown.
    auto* view = qobject_cast<QAbstractScrollArea*>(c->widget());
    // Sizes the view so that its viewport holds the band, the given number of whole rows and 7
    // pixels more. The height taken up around the viewport is added, as resize sets the outer
    // size: three rows need a viewport of 20 + 60 + 7 = 87.
    auto showRows = [&](int rows) {
        const int around = view->height() - view->viewport()->height();
        view->resize(200, around + 20 + rows * 20 + 7);
    };
    showRows(3);
    struct Case {
        long by, range;  // range -1: unchanged
        int rows;        // whole rows the window shows
        long expected;
    };
    // Each case goes on from the position the last one left, so their order matters. The last
    // position is the range less the whole rows, and never below 0: with range 10 and 3 rows it is
    // 7, so 3 + 20 ends at 7; with 12 rows it is 0; with no whole row it is 10, so 0 + 9 stays 9.
    for (const Case& k :
         {Case{3, -1, 3, 3}, Case{20, -1, 3, 7}, Case{-4, -1, 3, 3}, Case{-30, -1, 3, 0},
          Case{8, -1, 3, 7}, Case{0, -1, 5, 5}, Case{0, -1, 12, 0}, Case{9, -1, 0, 9},
          Case{0, 5, 3, 2}, Case{0, 0, 3, 0}}) {
        showRows(k.rows);
        // Set before scrolling, so that a case with by 0 shows the position being pulled back into
        // the new range: from 9 to 5 - 3 = 2.
        if (k.range >= 0) s.SetRange(0, k.range);
        s.ScrollBy(0, k.by);
        EXPECT_EQ(s.YPos, k.expected)
            << "by " << k.by << " range " << k.range << " rows " << k.rows;
        EXPECT_EQ(c->GetScrollPos(SB_VERT), k.expected);
    }
    // The scroll bar follows, ends at the last position, and its thumb moves the
    // scroller by whole units.
    showRows(3);
    // The last case left the range at 0.
    s.SetRange(0, 10);
    auto* bar = view->verticalScrollBar();
    EXPECT_EQ(bar->maximum(), 7);
    EXPECT_EQ(bar->pageStep(), 3);
    // The bar counts in rows, not pixels, so its value is the scroller's YPos itself.
    bar->setValue(4);
    EXPECT_EQ(s.YPos, 4);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(s.YPos, 5);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(s.YPos, 7);
}

// Draws the row from 40 to 60 in list coordinates, as a list window would, and keeps the area it
// was asked to paint.
class Rows : public Child {
  public:
    using Child::Child;
    void Paint(DC& dc, PaintInfo& ps) override {
        area = ps.rcPaint;
        dc.ExtTextOut(2, 40, ETO_CLIPPED, nullptr, "Bücher");
        dc.InvertRect(Rect{0, 40, 50, 60});
    }
    Rect area;
};

TEST_F(Frame, PaintMovesTheOriginByTheScrollPosition) {
    auto* r = static_cast<Rows*>(app.MakeWindow(std::make_unique<Rows>(frame, "r")));
    r->Scroller = std::make_unique<TScroller>(r, 1, 20, 0, 1000);  // more than a screenful
    r->Scroller->ScrollTo(0, 1);                                   // row 40..60 now shows at 20..40
    // Rendering is what calls Paint, so r->area is filled only after this line.
    const QImage before = testing::render(*r);
    EXPECT_EQ(r->area.top, 20);  // list coordinates
    // A point near the lower right corner of the inverted row, which is 50 wide and shows at 20 to
    // 40 after scrolling by one unit of 20. The image is of the whole widget, so the viewport
    // point is mapped to it and then scaled to the image's device pixels.
    const QPoint inverted = qobject_cast<QAbstractScrollArea*>(r->widget())
                                ->viewport()
                                ->mapTo(r->widget(), QPoint(48, 38));
    // Inverted in the desktop's colours: the highlight behind it.
    EXPECT_EQ(before.pixelColor(inverted * before.devicePixelRatio()),
              r->widget()->palette().color(QPalette::Highlight));
}

}  // namespace
}  // namespace platform
