// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The device context of a paint: a QPainter whose origin the window has moved by
// its scroll position. It paints in the desktop's colours: lines and text in the
// palette's text colour on its base colour; an inverted area shows in the highlight
// colours, so a dark theme stays readable and the current row stays marked.

#include <QFont>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

#include "platform/platform.h"

class QPainter;

namespace platform {

// How far the ink of a font's glyphs reaches above and below the baseline, in pixels.
struct TextExtent {
    int above = 0, below = 0;
    int height() const { return above + below; }
};
TextExtent textExtent(const QFont& font);

class QtDC : public DC {
  public:
    QtDC(QPainter& painter, const QFont& font, const QPalette& palette);
    void SetBkMode(int mode) override { transparent_ = mode == TRANSPARENT; }
    void MoveTo(int x, int y) override { pos_ = QPoint(x, y); }
    void LineTo(int x, int y) override;
    void ExtTextOut(int x, int y, unsigned options, const Rect* clip,
                    std::string_view text) override;
    void InvertRect(const Rect& r) override;

    // Where the ink of a text drawn at y begins: one pixel below y, so that a rule
    // drawn along y (the header band's lower rule above the first row) never covers
    // an accent or umlaut dots.
    static constexpr int textInset = 1;

  private:
    // What has been drawn, so that an inverted area can be drawn again in the
    // highlight colours: a two-colour inversion in the desktop's colours.
    struct Line {
        QPoint from, to;
    };
    struct Drawn {
        QPoint at;  // the text's baseline origin
        QString text;
        QRect clip;  // empty: not clipped
        QRect bounds;
    };
    void drawText(const Drawn& t, const QColor& colour);

    QPainter& p_;
    QPalette palette_;
    TextExtent extent_;
    QPoint pos_;
    bool transparent_ = false;
    std::vector<Line> lines_;
    std::vector<Drawn> texts_;
};

// The font, its glyphs at most as tall as the given height in pixels: the font
// itself, or the same family made smaller where it would not fit whole.
QFont fittedFont(const QFont& font, int height);

}  // namespace platform
