// SPDX-License-Identifier: GPL-3.0-or-later
// The list's three columns share the window's width, a column rule in the header can
// be dragged, and the widths the user left are there at the next start.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <map>
#include <string>
#include <vector>

#include "tests/names.h"
#include "tests/ui/program.h"

using namespace platform;

namespace uitest {
namespace {

class Columns : public Program {
  protected:
    void openThree() {
        std::vector<fixture::Fields> books;
        for (const char* c : {"A", "B", "C"})
            books.push_back(book(std::string("Titel ") + c, std::string("Name ") + c,
                                 std::string("Verlag ") + c));
        openCatalogue(catalogue("c.lit", "", books), "");
        ASSERT_NE(window(), nullptr);
    }
    QWidget* viewport() {
        return qobject_cast<QAbstractScrollArea*>(window()->widget())->viewport();
    }
    // The frame at this width, the catalogue window maximised inside it.
    void frameWidth(int width) {
        QWidget* top = frame().widget();
        top->resize(width, top->height());
        ASSERT_LE(viewport()->width(), width);
    }
    int b1() { return window()->Bildschirmdrittel_1; }
    int b2() { return window()->Bildschirmdrittel_2; }
    int b3() { return window()->Bildschirmdrittel_3; }
    // The mouse as the person moves it over the list: press, moves, release.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, at, viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &e);
    }
    void drag(int fromX, int toX) {
        const int y = window()->headerHeight() / 2;
        mouse(QEvent::MouseButtonPress, {fromX, y}, Qt::LeftButton);
        mouse(QEvent::MouseMove, {(fromX + toX) / 2, y}, Qt::LeftButton);
        mouse(QEvent::MouseMove, {toX, y}, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, {toX, y}, Qt::NoButton);
    }
    // Where each header label begins and ends.
    std::map<std::string, std::pair<int, int>> labels() {
        std::map<std::string, std::pair<int, int>> at;
        for (auto* l : viewport()->findChildren<QLabel*>())
            at[l->text().trimmed().toStdString()] = {l->x(), l->x() + l->width()};
        return at;
    }
};

// At 820 pixels, as on a small screen, every column is within the window.
TEST_F(Columns, ShareTheWindowsWidthAndFollowIt) {
    openThree();
    for (int width : {820, 1200, 640}) {
        frameWidth(width);
        const int w = viewport()->width();
        EXPECT_EQ(b3(), w) << width;
        EXPECT_NEAR(b1(), w / 3, 1) << width;
        EXPECT_NEAR(b2(), 2 * w / 3, 1) << width;
        const auto at = labels();
        EXPECT_EQ(at.at("Titel"), std::make_pair(0, b1())) << width;
        EXPECT_EQ(at.at("Name"), std::make_pair(b1() + 1, b2())) << width;
        EXPECT_EQ(at.at("Verlag"), std::make_pair(b2() + 1, w)) << width;
    }
}

struct DragCase {
    const char* what;
    int rule;     // 0: between title and surname, 1: between surname and publisher
    int grab;     // pixels from the rule where the mouse goes down
    int by;       // how far it moves
    int b1, b2;   // where the rules end, in pixels from where they were (if not
                  // `least`: that far from the next edge)
    bool sorted;  // the press sorted instead of grabbing
};
constexpr int least = 1 << 20;  // a rule stops a least width from its neighbour

class ColumnDrags : public Columns, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ColumnDrags, MoveTheRuleAndTheColumnsBesideIt) {
    const DragCase& c = GetParam();
    openThree();
    frameWidth(900);
    const int w = viewport()->width(), before1 = b1(), before2 = b2();
    const int from = (c.rule == 0 ? before1 : before2) + c.grab;
    drag(from, from + c.by);
    const int narrowest = 2 * window()->rowHeight();
    if (c.b1 == least)
        EXPECT_EQ(b1(), narrowest);
    else if (c.b1 == -least)
        EXPECT_EQ(b1(), b2() - narrowest);
    else
        EXPECT_EQ(b1(), before1 + c.b1);
    if (c.b2 == least)
        EXPECT_EQ(b2(), w - narrowest);
    else if (c.b2 == -least)
        EXPECT_EQ(b2(), b1() + narrowest);
    else
        EXPECT_EQ(b2(), before2 + c.b2);
    EXPECT_EQ(b3(), w);
    EXPECT_EQ(labels().at("Name"), std::make_pair(b1() + 1, b2()));
    EXPECT_EQ(shown().flag.sortabwaerts, !c.sorted);  // a sort by title turns it
    EXPECT_TRUE(shown().flag.filesaved);              // the layout is no change to the catalogue
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnDrags,
    ::testing::Values(DragCase{"TitleWider", 0, 0, 120, 120, 0, false},
                      DragCase{"TitleNarrower", 0, 2, -100, -98, 0, false},
                      DragCase{"SurnameWider", 1, -3, 50, 0, 47, false},
                      DragCase{"TitleStopsBeforeTheSurnameVanishes", 0, 0, 5000, -least, 0, false},
                      DragCase{"TitleStopsAtItsLeastWidth", 0, 0, -5000, least, 0, false},
                      DragCase{"PublisherStopsAtItsLeastWidth", 1, 0, 5000, 0, least, false},
                      DragCase{"SurnameStopsAtItsLeastWidth", 1, 0, -5000, 0, -least, false},
                      // Beside the rule the press is a click on the header: it sorts.
                      DragCase{"AwayFromTheRuleItSorts", 0, -8, 100, 0, 0, true}),
    testnames::by(&DragCase::what));

TEST_F(Columns, TheWidthsAreKeptForTheNextStartInProportion) {
    openThree();
    frameWidth(900);
    const int w = viewport()->width();
    drag(b1(), b1() + 150);
    drag(b2(), b2() - 40);
    const double share1 = double(b1()) / w, share2 = double(b2()) / w;

    // Closed and the program started anew: the same shares of a narrower window.
    window()->CloseWindow();
    app->Done();
    app.reset();
    app = std::make_unique<ui::tlitapp>();
    app->InitInstance();
    openThree();
    frameWidth(700);
    const int w2 = viewport()->width();
    EXPECT_NEAR(b1(), share1 * w2, 1);
    EXPECT_NEAR(b2(), share2 * w2, 1);
    EXPECT_EQ(b3(), w2);
}

TEST_F(Columns, ABrokenSettingGivesEqualColumns) {
    WriteSettingList("columnWidths", {"300", "x", "200"});
    openThree();
    frameWidth(900);
    EXPECT_NEAR(b1(), viewport()->width() / 3, 1);
}

// The pointer shows where a rule can be taken: over a rule in the header band only.
TEST_F(Columns, ThePointerShowsWhereARuleCanBeDragged) {
    openThree();
    frameWidth(900);
    struct {
        QPoint at;
        Qt::CursorShape shape;
    } const cases[] = {{{b1(), 5}, Qt::SplitHCursor},
                       {{b2() + 2, 5}, Qt::SplitHCursor},
                       {{b1() + 20, 5}, Qt::ArrowCursor},
                       {{b1(), window()->headerHeight() + 30}, Qt::ArrowCursor}};
    for (const auto& c : cases) {
        mouse(QEvent::MouseMove, c.at, Qt::NoButton);
        EXPECT_EQ(viewport()->cursor().shape(), c.shape) << c.at.x() << "," << c.at.y();
    }
}

}  // namespace
}  // namespace uitest
