// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dc_qt.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "platform/impl.h"

namespace platform {

namespace {
// Right and bottom lie just outside the rectangle: left 10 and right 30 give a width of 20,
// columns 10 to 29.
QRect toQRect(const Rect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}
}  // namespace

TextExtent textExtent(const QFont& font) {
    // Measured once per font: every paint asks again.
    static QString measured;
    // Only the latest font is remembered, so alternating between two fonts measures each time.
    static TextExtent last;
    const QString key = font.key();
    if (key == measured) return last;
    const QFontMetrics fm(font);
    // The font's ascent and descent leave out the fringe of the tallest and deepest
    // glyphs the code page has; their ink is measured instead.
    const QRect tall = fm.tightBoundingRect(QString::fromUtf8("ÄÖÜÅÉÎÔÛÑÇ|"));
    const QRect deep = fm.tightBoundingRect(QString::fromUtf8("gjpqyÇ|"));
    // The ink rectangles are relative to the baseline, with negative values above it. A top of -14
    // asks for 15 above; a bottom of 3, itself an inked row, asks for 5 below. The font's own
    // figures win where they are larger.
    last = {std::max(fm.ascent(), -tall.top() + 1), std::max(fm.descent(), deep.bottom() + 2)};
    measured = key;
    return last;
}

// Shrinks the font a pixel at a time until a line fits the height, but not below 6 pixels, where
// it may still be too tall. A font that fits, or a height of 0 or less, gives the font back
// unchanged.
QFont fittedFont(const QFont& font, int height) {
    // Asked on every paint with the same font: the answer is kept as a pixel size.
    static QString asked;
    static int askedHeight = -1, fittedPixels = 0;
    QFont f = font;
    const QString key = font.key();
    if (height == askedHeight && key == asked) {
        if (fittedPixels > 0) f.setPixelSize(fittedPixels);
        return f;
    }
    fittedPixels = 0;
    if (height > 0 && textExtent(f).height() > height) {
        // A font sized in points reports no pixel size, so the search starts from its line height
        // in pixels.
        int px = f.pixelSize() > 0 ? f.pixelSize() : QFontMetrics(f).height();
        while (px > 6 && textExtent(f).height() > height) f.setPixelSize(--px);
        fittedPixels = px;
    }
    asked = key;
    askedHeight = height;
    return f;
}

// Draws through the caller's painter, which must outlive this object. Pen width 0 keeps lines one
// pixel wide at any scale.
QtDC::QtDC(QPainter& painter, const QFont& font, const QPalette& palette)
    : p_(painter), palette_(palette), extent_(textExtent(font)) {
    p_.setFont(font);
    p_.setPen(QPen(palette_.color(QPalette::Text), 0));
}

void QtDC::LineTo(int x, int y) {
    const QPoint to(x, y);
    p_.drawLine(pos_, to);
    // Kept so that InvertRect can draw the line again.
    lines_.push_back({pos_, to});
    pos_ = to;
}

void QtDC::drawText(const Drawn& t, const QColor& colour) {
    p_.save();
    // Intersecting keeps a clip set by the caller, such as InvertRect's, in force.
    if (!t.clip.isEmpty()) p_.setClipRect(t.clip, Qt::IntersectClip);
    p_.setPen(QPen(colour, 0));
    p_.drawText(t.at, t.text);
    p_.restore();
}

void QtDC::ExtTextOut(int x, int y, unsigned options, const Rect* clip, std::string_view text) {
    const QFontMetrics fm(p_.font());
    Drawn t;
    t.text = toQt(text);
    // Callers give the top of the line, while Qt draws from the baseline, which lies extent_.above
    // further down.
    t.at = QPoint(x, y + textInset + extent_.above);
    t.bounds = QRect(x, y, fm.horizontalAdvance(t.text), textInset + extent_.height());
    if ((options & ETO_CLIPPED) && clip != nullptr) {
        t.clip = toQRect(*clip);
        t.bounds &= t.clip;
    }
    if (!transparent_) p_.fillRect(t.bounds, palette_.color(QPalette::Base));
    drawText(t, palette_.color(QPalette::Text));
    texts_.push_back(std::move(t));
}

// No pixels are inverted: the area is filled with the highlight colour, and recorded lines and
// texts touching it are drawn again in the highlighted ink. It must therefore follow the drawing
// it marks, and a second call leaves the area highlighted.
void QtDC::InvertRect(const Rect& r) {
    const QRect area = toQRect(r);
    p_.save();
    p_.setClipRect(area, Qt::IntersectClip);
    p_.fillRect(area, palette_.color(QPalette::Highlight));
    const QColor ink = palette_.color(QPalette::HighlightedText);
    p_.setPen(QPen(ink, 0));
    for (const Line& l : lines_)
        if (QRect(l.from, l.to).normalized().adjusted(0, 0, 1, 1).intersects(area))
            p_.drawLine(l.from, l.to);
    for (const Drawn& t : texts_)
        if (t.bounds.intersects(area)) drawText(t, ink);
    p_.restore();
}

}  // namespace platform
