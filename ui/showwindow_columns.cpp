// SPDX-License-Identifier: GPL-3.0-or-later
// The layout of the catalogue window's list: row and header heights from the desktop's
// font, and three columns that share the window's width. Dragging a column rule in the
// header gives the columns new proportions, which the next start of the program keeps.

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/showwindow.h"

namespace ui {

using namespace platform;

namespace {

constexpr char widthsKey[] = "columnWidths";
constexpr int ruleReach = 3;  // how near a rule the pointer grabs it, in pixels

}  // namespace

std::array<int, 3> tShowWindow::storedColumnWidths() {
    const std::vector<std::string> stored = ReadSettingList(widthsKey);
    std::array<int, 3> widths{1, 1, 1};
    if (stored.size() != widths.size()) return widths;
    for (std::size_t k = 0; k < widths.size(); ++k) {
        const std::string& t = stored[k];
        int w = 0;
        const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), w);
        // A hand-edited or foreign value gives the columns equal shares again.
        if (error != std::errc() || end != t.data() + t.size() || w <= 0 || w > 100000)
            return {1, 1, 1};
        widths[k] = w;
    }
    return widths;
}

void tShowWindow::layOut() {
    // At least the old 20 pixels for a row and the header band; a larger font makes
    // both as tall as its accents and descenders need.
    const TextMetrics tm = GetTextMetrics();
    Geometry& g = geometry_;
    g.row = std::max(model::zeilengroesse, tm.tmHeight + 1);
    g.label = std::max(16, tm.tmHeight);
    g.header = g.label + 4;
    if (Scroller) {
        Scroller->YUnit = g.row;
        Scroller->YBand = g.header;  // the rows scroll beneath the column headers
    }
}

void tShowWindow::layOutColumns(int width) {
    listWidth_ = std::max(width, 0);
    const int total = listWidth_;
    const int least = leastColumn(total);
    const long sum = long{columnWidths_[0]} + columnWidths_[1] + columnWidths_[2];
    auto share = [&](long part) { return static_cast<int>((part * total + sum / 2) / sum); };
    Bildschirmdrittel_3 = total;
    Bildschirmdrittel_1 = std::clamp(share(columnWidths_[0]), least, total - 2 * least);
    Bildschirmdrittel_2 = std::clamp(share(long{columnWidths_[0]} + columnWidths_[1]),
                                     Bildschirmdrittel_1 + least, total - least);
    // Each label fills its column between the rules.
    const int edges[] = {-1, Bildschirmdrittel_1, Bildschirmdrittel_2, Bildschirmdrittel_3};
    for (std::size_t k = 0; k < headers_.size(); ++k) {
        const int left = edges[k] + 1;
        headers_[k]->MoveWindow(left, 1, std::max(0, edges[k + 1] - left), geometry_.label);
    }
}

int tShowWindow::leastColumn(int total) const {
    // No column narrower than a few letters, unless the window is narrower still.
    return std::min(2 * geometry_.row, total / 3);
}

int tShowWindow::listX(int x) const {
    return x + (Scroller ? static_cast<int>(Scroller->XPos) * Scroller->XUnit : 0);
}

int tShowWindow::ruleAt(int x) const {
    if (std::abs(x - Bildschirmdrittel_1) <= ruleReach) return 0;
    if (std::abs(x - Bildschirmdrittel_2) <= ruleReach) return 1;
    return -1;
}

void tShowWindow::wmmousemove(const Message& msg) {
    const int x = listX(msg.x);
    if (draggedRule_ >= 0 && (msg.wParam & MK_LBUTTON) != 0) {
        // The rule follows the pointer as far as the columns beside it keep their least
        // width; they give and take, the third keeps its own.
        const int total = listWidth_;
        const int least = leastColumn(total);
        const int b1 = Bildschirmdrittel_1, b2 = Bildschirmdrittel_2;
        const int to = draggedRule_ == 0
                           ? std::clamp(x, least, std::max(least, b2 - least))
                           : std::clamp(x, b1 + least, std::max(b1 + least, total - least));
        const std::array<int, 3> w = draggedRule_ == 0
                                         ? std::array<int, 3>{to, b2 - to, total - b2}
                                         : std::array<int, 3>{b1, to - b1, total - to};
        if (std::min({w[0], w[1], w[2]}) > 0) columnWidths_ = w;
        layOutColumns(total);
        InvalidateRect(true);
        SetCursor(Cursor::SizeWE);
        return;
    }
    if (draggedRule_ >= 0) wmlbuttonup(msg);  // the button went up outside the window
    SetCursor(msg.y < geometry_.header && ruleAt(x) >= 0 ? Cursor::SizeWE : Cursor::Arrow);
}

void tShowWindow::wmlbuttonup(const Message&) {
    if (draggedRule_ < 0) return;
    draggedRule_ = -1;
    // What the user sees is what is kept: the widths as laid out now.
    columnWidths_ = {Bildschirmdrittel_1, Bildschirmdrittel_2 - Bildschirmdrittel_1,
                     Bildschirmdrittel_3 - Bildschirmdrittel_2};
    if (std::min({columnWidths_[0], columnWidths_[1], columnWidths_[2]}) <= 0) return;
    WriteSettingList(widthsKey, {std::to_string(columnWidths_[0]), std::to_string(columnWidths_[1]),
                                 std::to_string(columnWidths_[2])});
}

}  // namespace ui
