// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/view.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>

#include "platform/dc_qt.h"

namespace platform {

View::View(TWindow* w, QWidget* parent) : QAbstractScrollArea(parent) {
    owner = w;
    installAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    // The list shows in the desktop's colours: the base colour behind it.
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // The window hears the pointer move also without a button, to show where a column
    // rule can be dragged.
    viewport()->setMouseTracking(true);
    const unsigned style = w->Attr.Style;
    setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn
                                                    : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn
                                                      : Qt::ScrollBarAlwaysOff);
    // A move of the thumb or a click on the arrows scrolls by whole units.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (owner && owner->Scroller && v != owner->Scroller->YPos)
            owner->Scroller->ScrollTo(owner->Scroller->XPos, v);
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (owner && owner->Scroller && v != owner->Scroller->XPos)
            owner->Scroller->ScrollTo(v, owner->Scroller->YPos);
    });
    syncScrollBars();
}

void View::syncScrollBars() {
    TScroller* s = owner ? owner->Scroller.get() : nullptr;
    auto sync = [](QScrollBar* bar, long range, long pos, int unit, int pixels) {
        const QSignalBlocker block(bar);
        bar->setRange(0, static_cast<int>(range));
        bar->setSingleStep(1);
        bar->setPageStep(unit > 0 ? std::max(1, pixels / unit) : 1);
        bar->setValue(static_cast<int>(pos));
    };
    if (s == nullptr) {
        sync(verticalScrollBar(), 0, 0, 1, 1);
        sync(horizontalScrollBar(), 0, 0, 1, 1);
        return;
    }
    sync(verticalScrollBar(), s->YLast(), s->YPos, s->YUnit, viewport()->height() - s->YBand);
    sync(horizontalScrollBar(), s->XRange, s->XPos, s->XUnit, viewport()->width());
    placeChildren();
}

void View::placeChildren() {
    if (owner == nullptr) return;
    // The static children (the column headers) stay at the top while the rows scroll
    // beneath them, but go sideways with the rows, so each stays over its column.
    const TScroller* s = owner ? owner->Scroller.get() : nullptr;
    const int dx = s ? static_cast<int>(s->XPos * s->XUnit) : 0;
    for (TWindow* child : impl(owner).children) {
        auto& c = impl(child);
        if (c.widget != nullptr && dynamic_cast<TStatic*>(child) != nullptr)
            c.widget->move(c.x - dx, c.y);
    }
}

void View::paintEvent(QPaintEvent* e) {
    if (owner == nullptr) return;
    QPainter painter(viewport());
    QPoint origin;
    if (const TScroller* s = owner->Scroller.get())
        origin = QPoint(static_cast<int>(s->XPos * s->XUnit), static_cast<int>(s->YPos * s->YUnit));
    painter.translate(-origin);
    const QRect area = e->rect().translated(origin);
    PaintInfo ps;
    ps.rcPaint = Rect{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
    // A text row is one vertical scroll unit high; the font is made to fit it whole.
    const int rowHeight = owner->Scroller ? owner->Scroller->YUnit - QtDC::textInset : 0;
    QtDC dc(painter, fittedFont(font(), rowHeight), palette());
    owner->Paint(dc, ps);
}

void View::keyPressEvent(QKeyEvent* e) {
    if (owner == nullptr) return QAbstractScrollArea::keyPressEvent(e);
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // Keys from the window system carry their time; made-up ones get the clock's.
    const unsigned long time =
        e->timestamp() != 0 ? e->timestamp() : static_cast<unsigned long>(clock.elapsed()) + 1;
    bool taken = false;
    if (const unsigned vk = virtualKey(e->key()); vk != 0)
        taken = owner->dispatchMessage(WM_KEYDOWN, Message{vk, 0, 0, time});
    // Then the character the key typed, as Windows sends it after the key: only one
    // that a record can hold, and not one typed with Ctrl or Alt (those are commands).
    const QString text = e->text();
    if (text.size() == 1 && typeable(text[0]) &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const Text byte = fromQt(text);
        const Message m{static_cast<unsigned char>(byte[0]), 0, 0, time};
        taken = owner->dispatchMessage(WM_CHAR, m) || taken;
    }
    if (!taken) QAbstractScrollArea::keyPressEvent(e);
    idle();
}

void View::mousePressEvent(QMouseEvent* e) {
    setFocus();
    if (owner && e->button() == Qt::LeftButton) {
        const QPoint p = e->position().toPoint();
        if (owner->dispatchMessage(WM_LBUTTONDOWN, Message{1, p.x(), p.y()})) {
            idle();
            return;
        }
    }
    QAbstractScrollArea::mousePressEvent(e);
}

void View::mouseMoveEvent(QMouseEvent* e) {
    if (owner) {
        const QPoint p = e->position().toPoint();
        const unsigned buttons = (e->buttons() & Qt::LeftButton) ? MK_LBUTTON : 0;
        if (owner->dispatchMessage(WM_MOUSEMOVE, Message{buttons, p.x(), p.y()})) return;
    }
    QAbstractScrollArea::mouseMoveEvent(e);
}

void View::mouseReleaseEvent(QMouseEvent* e) {
    if (owner && e->button() == Qt::LeftButton) {
        const QPoint p = e->position().toPoint();
        if (owner->dispatchMessage(WM_LBUTTONUP, Message{0, p.x(), p.y()})) return;
    }
    QAbstractScrollArea::mouseReleaseEvent(e);
}

void View::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // The window lays itself out for its new size first (its rows may be taller now),
    // then a taller window may show the last rows from an earlier position: the
    // scroller moves back to it, and the bars follow either way.
    if (owner)
        owner->dispatchMessage(WM_SIZE, Message{0, viewport()->width(), viewport()->height()});
    if (TScroller* s = owner ? owner->Scroller.get() : nullptr) s->ScrollTo(s->XPos, s->YPos);
    syncScrollBars();
}

void View::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    // The desktop's font changed while the program runs: rows and header follow it.
    if (owner && e->type() == QEvent::FontChange) {
        owner->dispatchMessage(WM_FONTCHANGE, Message{});
        syncScrollBars();
    }
}

unsigned virtualKey(int k) {
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<unsigned>(k);  // same codes
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<unsigned>(k);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 0x70u + static_cast<unsigned>(k - Qt::Key_F1);
    switch (k) {
        case Qt::Key_Backspace:
            return 0x08;
        case Qt::Key_Tab:
            return 0x09;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 0x0D;
        case Qt::Key_Escape:
            return 0x1B;
        case Qt::Key_Space:
            return 0x20;
        case Qt::Key_PageUp:
            return 0x21;
        case Qt::Key_PageDown:
            return 0x22;
        case Qt::Key_End:
            return 0x23;
        case Qt::Key_Home:
            return 0x24;
        case Qt::Key_Left:
            return 0x25;
        case Qt::Key_Up:
            return 0x26;
        case Qt::Key_Right:
            return 0x27;
        case Qt::Key_Down:
            return 0x28;
        case Qt::Key_Insert:
            return 0x2D;
        case Qt::Key_Delete:
            return 0x2E;
        default:
            return 0;
    }
}

}  // namespace platform

namespace platform {

void fitLabel(QLabel* label) {
    // Whole glyphs in its height: the view's font (the desktop's), made smaller only
    // where the label is too low for it. A label of the view's font keeps following it.
    const QFont inherited = label->parentWidget() ? label->parentWidget()->font() : label->font();
    const QFont fitted = fittedFont(inherited, label->height());
    if (fitted == inherited)
        label->setFont(QFont());
    else
        label->setFont(fitted);
}

void syncScrollBars(TWindow* w) {
    if (auto* v = qobject_cast<View*>(w->widget())) v->syncScrollBars();
}

QWidget* makeView(TWindow* w, QWidget* parent) {
    auto* v = new View(w, parent);
    impl(w).widget = v;
    v->setWindowTitle(captionText(w->caption()));
    makeChildren(w);
    return v;
}

namespace {

// A label that shows its window's sort mark, as a column header does: a small arrow
// at its right end, in the style's own drawing.
class HeaderLabel : public QLabel {
  public:
    HeaderLabel(TWindow* label, const QString& text, QWidget* parent)
        : QLabel(text, parent), label_(label) {}

  protected:
    void paintEvent(QPaintEvent* e) override {
        QLabel::paintEvent(e);
        const TStatic::SortMark mark = impl(label_).sortMark;
        if (mark == TStatic::SortMark::None) return;
        const int side = std::min(height(), fontMetrics().height()) * 2 / 3;
        QStyleOption opt;
        opt.initFrom(this);
        opt.rect = QRect(width() - side - side / 2, (height() - side) / 2, side, side);
        QPainter painter(this);
        style()->drawPrimitive(mark == TStatic::SortMark::Up ? QStyle::PE_IndicatorArrowUp
                                                             : QStyle::PE_IndicatorArrowDown,
                               &opt, &painter, this);
    }

  private:
    TWindow* label_;  // the label's window, which outlives its screen element
};

}  // namespace

void makeChildren(TWindow* w) {
    auto* v = qobject_cast<View*>(w->widget());
    if (v == nullptr) return;
    for (TWindow* child : impl(w).children) {
        auto& c = impl(child);
        if (c.widget || dynamic_cast<TStatic*>(child) == nullptr) continue;
        auto* label = new HeaderLabel(child, toQt(child->caption()), v->viewport());
        const TScroller* s = w->Scroller.get();
        label->setGeometry(c.x - (s ? static_cast<int>(s->XPos * s->XUnit) : 0), c.y, c.w, c.h);
        fitLabel(label);
        label->setAutoFillBackground(true);  // rows scrolled beneath stay hidden
        // The view takes the mouse over its labels too: a click on a column header and
        // the drag of a column rule are the window's, wherever they fall.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->show();
        c.widget = label;
    }
}

}  // namespace platform
