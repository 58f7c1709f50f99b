// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QImage>
#include <QScrollBar>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/testing/recording_dc.h"
#include "tests/ui/program.h"

using namespace platform;
using platform::testing::DcCall;
using platform::testing::RecordingDC;

namespace uitest {
namespace {

// Paints the catalogue window into a recording device context and compares the recorded calls with
// positions worked out from the column edges and rowTop. Tests that need records call openRecords
// first, because it opens the catalogue and fills b1, b2, b3 and h from the window. They then
// change the catalogue's flags or hit list directly, paint an area with paintArea and pick calls
// of one kind out with nur. The tests with long lists also send clicks and keys, and check which
// record becomes the current one.
class Painting : public Program {
  protected:
    void openRecords(int count) {
        std::vector<fixture::Fields> records;
        // Each text carries its record's index, so a recorded "N4" names both the column and the
        // record. The records have no return date, which is why opening them here expects no
        // overdue question.
        for (int i = 0; i < count; ++i)
            records.push_back(
                book("T" + std::to_string(i), "N" + std::to_string(i), "V" + std::to_string(i)));
        openCatalogue(catalogue("m.lit", "", records), "");
        ASSERT_NE(window(), nullptr);
        b1 = window()->Bildschirmdrittel_1;
        b2 = window()->Bildschirmdrittel_2;
        b3 = window()->Bildschirmdrittel_3;
        h = window()->headerHeight();
    }
    // The area and the recorded positions count from the top of the whole list, also when it is
    // scrolled: row 1900 is painted at rowTop(1900). Mouse messages, in contrast, use positions
    // within the window.
    RecordingDC paintArea(Rect area) {
        RecordingDC dc;
        platform::testing::paint(*window(), dc, area);
        return dc;
    }
    // Keeps the order of painting, so an index into the result means the nth call of that kind.
    // The calls are copied, so the result stays valid when the recording passed in is a temporary.
    static std::vector<DcCall> nur(const RecordingDC& dc, DcCall::Kind k) {
        std::vector<DcCall> v;
        for (const auto& c : dc.calls)
            if (c.kind == k) v.push_back(c);
        return v;
    }
    int b1 = 0, b2 = 0, b3 = 0, h = 0;
};

TEST_F(Painting, RulesColumnsAndTheInvertedCurrentRow) {
    openRecords(3);
    shown().flag.pAktiver_Datensatz = shown().anfang->next;  // T1, the second row
    RecordingDC dc = paintArea({0, 0, 2000, 2000});

    ASSERT_FALSE(dc.calls.empty());
    // The background mode has to be set before the first text, or texts would be drawn with a
    // filled background of their own.
    EXPECT_EQ(dc.calls.front().kind, DcCall::BkMode);
    EXPECT_EQ(dc.calls.front().mode, TRANSPARENT);
    std::vector<std::vector<int>> lines;
    for (const auto& l : nur(dc, DcCall::Line)) lines.push_back({l.x1, l.y1, l.x2, l.y2});
    // Two horizontal rules close the header band at h - 2 and h. The column rules run from the
    // window's top down to rowTop(3), the end of the third and last record.
    EXPECT_EQ(
        lines,
        (std::vector<std::vector<int>>{
            {0, h - 2, b3, h - 2}, {0, h, b3, h}, {b1, 0, b1, rowTop(3)}, {b2, 0, b2, rowTop(3)}}));

    EXPECT_EQ(dc.texts(),
              (std::vector<std::string>{"T0", "N0", "V0", "T1", "N1", "V1", "T2", "N2", "V2"}));
    const auto texte = nur(dc, DcCall::Text);
    // Each row draws three texts, so index 4 is row 1, column 1, which is "N1".
    const DcCall& name1 = texte[4];
    EXPECT_EQ(name1.x1, b1 + 10);
    EXPECT_EQ(name1.y1, rowTop(1));
    EXPECT_TRUE(name1.hasClip);
    EXPECT_EQ(name1.options, ETO_CLIPPED);
    // The clip is the cell itself, from one column rule to the next and one row high, so a long
    // name cannot run into its neighbours.
    EXPECT_EQ(name1.clip.left, b1);
    EXPECT_EQ(name1.clip.right, b2);
    EXPECT_EQ(name1.clip.top, rowTop(1));
    EXPECT_EQ(name1.clip.bottom, rowTop(2));
    EXPECT_EQ(texte[0].x1, 2);
    EXPECT_EQ(texte[2].x1, b2 + 10);

    const auto inv = nur(dc, DcCall::Invert);
    ASSERT_EQ(inv.size(), 1u);
    EXPECT_EQ(std::vector<int>({inv[0].x1, inv[0].y1, inv[0].x2, inv[0].y2}),
              std::vector<int>({1, rowTop(1), b3, rowTop(2)}));
}

TEST_F(Painting, TheOtherDirectionStartsAtTheTail) {
    openRecords(3);
    // Only the flag changes; the records keep their links, and the same list is painted from its
    // other end.
    shown().flag.sortabwaerts = false;
    EXPECT_EQ(paintArea({0, 0, 2000, 2000}).texts(),
              (std::vector<std::string>{"T2", "N2", "V2", "T1", "N1", "V1", "T0", "N0", "V0"}));
}

TEST_F(Painting, TheHitListIsShownWhileTheRulesFollowTheRecordCount) {
    openRecords(4);
    model::plitrec t3 = shown().ende;
    model::plitrec t1 = shown().anfang->next;
    // The inner call makes the hit for T1 and the outer one puts T3 in front of it, so the hits
    // stand in an order that differs from the list's.
    shown().sanfang = shown().newHit(t3, shown().newHit(t1));
    shown().flag.suche_ein = true;
    shown().flag.pAktiver_Datensatz = t1;
    RecordingDC dc = paintArea({0, 0, 2000, 2000});
    EXPECT_EQ(dc.texts(), (std::vector<std::string>{"T3", "N3", "V3", "T1", "N1", "V1"}));
    EXPECT_EQ(nur(dc, DcCall::Line)[2].y2, rowTop(4));
    ASSERT_EQ(nur(dc, DcCall::Invert).size(), 1u);
    EXPECT_EQ(nur(dc, DcCall::Invert)[0].y1, rowTop(1));
}

TEST_F(Painting, AnEmptyCatalogueShowsOnlyTheHeaderBand) {
    command(ids::cm_MDIFileNew);
    RecordingDC dc = paintArea({0, 0, 2000, 2000});
    EXPECT_TRUE(dc.texts().empty());
    EXPECT_TRUE(nur(dc, DcCall::Invert).empty());
    // With no records the column rules still exist but end at rowTop(0), the lower edge of the
    // header band.
    EXPECT_EQ(nur(dc, DcCall::Line)[2].y2, rowTop(0));
}

TEST_F(Painting, OnlyTheRowsInsideTheAreaAreDrawn) {
    openRecords(5);
    // The area cuts into rows 1 and 2 without covering either fully; both are drawn with all their
    // texts, and rows 0, 3 and 4 are left out.
    EXPECT_EQ(paintArea({0, rowTop(1) + 5, 2000, rowTop(2) + 10}).texts(),
              (std::vector<std::string>{"T1", "N1", "V1", "T2", "N2", "V2"}));
}

TEST_F(Painting, RowsBeyondSixteenBitCoordinatesAreDrawnAndHit) {
    openRecords(2000);
    window()->Scroller->ScrollTo(0, 1900);
    const int y = rowTop(1900);  // past what 16-bit coordinates hold
    // The area starts at the top of row 1899, yet T1900 must be the first text: rows above the
    // scroll position are not drawn.
    RecordingDC dc = paintArea({0, y - window()->rowHeight(), 2000, rowTop(1901) - 1});
    ASSERT_FALSE(nur(dc, DcCall::Text).empty());
    EXPECT_EQ(nur(dc, DcCall::Text).front().text, "T1900");
    EXPECT_EQ(nur(dc, DcCall::Text).front().y1, y);
    // The click lies in the first row below the header band, which after scrolling is record 1900.
    window()->wmlbuttondown(Message{0, 10, rowTop(0) + 5});
    EXPECT_EQ(model::text(shown().flag.pAktiver_Datensatz->Titel), "T1900");
}

// A catalogue past the 16-bit count: the scroll bar's end shows its last record as the
// window's last row, painted at its place and hit by a click, and the keys move on from it.
TEST_F(Painting, TheLastOfAHundredThousandRecordsIsReachedPaintedAndHit) {
    constexpr int n = 100000;
    openRecords(n);
    ASSERT_EQ(shown().flag.datensatzzahl, static_cast<std::uint32_t>(n));
    auto* view = qobject_cast<QAbstractScrollArea*>(window()->widget());
    ASSERT_NE(view, nullptr);
    // Whole rows shown.
    const int page = (view->viewport()->height() - h) / window()->rowHeight();
    ASSERT_GT(page, 2);
    QScrollBar* bar = view->verticalScrollBar();
    // The scroll position is the index of the first row shown. With 20 whole rows the maximum
    // would be 99980, and the window would then show records 99980 to 99999.
    EXPECT_EQ(bar->maximum(), n - page);
    bar->setValue(bar->maximum());  // the thumb dragged to the bottom
    ASSERT_EQ(window()->GetScrollPos(SB_VERT), n - page);

    const int y = rowTop(n - 1);
    const auto texte = nur(paintArea({0, y, 2000, y + 200}), DcCall::Text);
    ASSERT_EQ(texte.size(), 3u);  // the last row, and nothing after it
    EXPECT_EQ(texte[0].text, "T99999");
    EXPECT_EQ(texte[0].y1, y);

    const int lastRow = rowTop(page - 1);  // the window's last whole row
    window()->wmlbuttondown(Message{0, 10, lastRow + 5});
    ASSERT_EQ(model::text(shown().flag.pAktiver_Datensatz->Titel), "T99999");
    // The real screen shows it inverted (in the desktop's highlight colour) in the
    // window's last whole row, and the row above it in the list's background.
    const QImage image = view->viewport()->grab().toImage();
    const int x = std::min(view->viewport()->width(), b1) - 3;  // right of the title's text
    const QPalette colours = view->viewport()->palette();
    // The grabbed image is measured in device pixels, so the point is scaled by the pixel ratio;
    // at a ratio of 2 it lies twice as far from the corner.
    EXPECT_EQ(image.pixelColor(QPoint(x, lastRow + 10) * image.devicePixelRatio()),
              colours.color(QPalette::Highlight));
    EXPECT_EQ(image.pixelColor(QPoint(x, lastRow - 10) * image.devicePixelRatio()),
              colours.color(QPalette::Base));

    window()->WMkeydown(Message{ids::VK_UP, 0, 0});
    EXPECT_EQ(model::text(shown().flag.pAktiver_Datensatz->Titel), "T99998");
    window()->WMkeydown(Message{ids::VK_DOWN, 0, 0});
    // The first Down returns to T99999, and the second must stay there because no record follows.
    window()->WMkeydown(Message{ids::VK_DOWN, 0, 0});
    EXPECT_EQ(model::text(shown().flag.pAktiver_Datensatz->Titel), "T99999");

    // The same in a hit list of every record, walked the other way round.
    for (model::plitrec p = shown().anfang; p != nullptr; p = p->next)
        shown().sanfang = shown().newHit(p, shown().sanfang);
    // The loop put each hit in front of those before it, so the hit list runs from T99999 down to
    // T0. With this flag set, Down leads from T1 to T0, against the order of the records.
    shown().flag.suche_ein = true;
    shown().flag.pAktiver_Datensatz = shown().anfang->next;  // T1, the last but one hit
    window()->WMkeydown(Message{ids::VK_DOWN, 0, 0});
    EXPECT_EQ(model::text(shown().flag.pAktiver_Datensatz->Titel), "T0");
    window()->WMkeydown(Message{ids::VK_DOWN, 0, 0});
    EXPECT_EQ(model::text(shown().flag.pAktiver_Datensatz->Titel), "T0");
    window()->WMkeydown(Message{ids::VK_UP, 0, 0});
    EXPECT_EQ(model::text(shown().flag.pAktiver_Datensatz->Titel), "T1");
    // The request is cut back to n - page. Row page - 1 of the window is then hit n - 1, so the
    // click below lands on T0.
    window()->Scroller->ScrollTo(0, n - 1);  // stops at the last position
    window()->wmlbuttondown(Message{0, 10, lastRow + 5});
    EXPECT_EQ(model::text(shown().flag.pAktiver_Datensatz->Titel), "T0");
}

}  // namespace
}  // namespace uitest
