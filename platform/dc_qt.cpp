#include "platform/dc_qt.h"

#include <QFontMetrics>
#include <QPainter>

#include "platform/impl.h"

namespace platform {

namespace {
QRect toQRect(const Rect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}
}  // namespace

QtDC::QtDC(QPainter& painter, const QFont& font) : p_(painter) {
    p_.setFont(font);
    p_.setPen(QPen(Qt::black, 0));
}

void QtDC::LineTo(int x, int y) {
    p_.drawLine(pos_, QPoint(x, y));
    pos_ = QPoint(x, y);
}

void QtDC::ExtTextOut(int x, int y, unsigned options, const Rect* clip, std::string_view text) {
    const QString s = toQt(text);
    const QFontMetrics fm(p_.font());
    p_.save();
    if ((options & ETO_CLIPPED) && clip != nullptr)
        p_.setClipRect(toQRect(*clip), Qt::IntersectClip);
    if (!transparent_) p_.fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()), Qt::white);
    p_.drawText(QPoint(x, y + fm.ascent()), s);
    p_.restore();
}

void QtDC::InvertRect(const Rect& r) {
    p_.save();
    p_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p_.fillRect(toQRect(r), Qt::white);
    p_.restore();
}

}  // namespace platform
