// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the handler table, captions, closing and the lifetime of window objects.
//
// Ownership: a window owns its scroller and its labels. The frame owns the MDI
// children made by MakeWindow until they close; a closed child is hidden at once and
// its object deleted when control is back in the event loop (a handler may close
// its own window). The application owns the frame.

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <algorithm>

#include "platform/dc_qt.h"
#include "platform/impl.h"

namespace platform {

namespace {
std::vector<TWindow*>& retired() {
    static std::vector<TWindow*> list;
    return list;
}

// Destroys a closed window when Qt's deferred deletion comes round to it: only once
// control is back in the loop that was running when it closed, so that a handler
// further up the stack (or a message box it opens) never outlives its window.
class Grave : public QObject {
  public:
    // A child of the application, so that it goes with it if the loop never runs again.
    explicit Grave(TWindow* w) : QObject(QCoreApplication::instance()), w_(w) {}
    ~Grave() override {
        auto& graves = retired();
        if (std::find(graves.begin(), graves.end(), w_) != graves.end()) delete w_;
    }

  private:
    TWindow* w_;
};

void forget(TWindow* child) {
    if (child->Parent == nullptr) return;
    auto& kids = impl(child->Parent).children;
    kids.erase(std::remove(kids.begin(), kids.end(), child), kids.end());
}
}  // namespace

TWindow::TWindow(TWindow* parent, std::string_view title)
    : Parent(parent), d(std::make_unique<Impl>()) {
    d->title = Text(title);
}

void destroyChildren(TWindow* w) {
    std::vector<TWindow*> kids;
    kids.swap(impl(w).children);
    for (TWindow* g : retired())
        if (g->Parent == w) kids.push_back(g);  // closed children not yet destroyed
    for (TWindow* k : kids) delete k;
}

TWindow::~TWindow() {
    destroyChildren(this);
    Scroller.reset();
    forget(this);
    auto& graves = retired();
    graves.erase(std::remove(graves.begin(), graves.end(), this), graves.end());
    if (auto* o = dynamic_cast<Owned*>(d->widget.data())) o->owner = nullptr;
    if (d->sub) {
        delete d->sub.data();
    } else {
        delete d->widget.data();
    }
}

void TWindow::SetCaption(std::string_view title) {
    d->title = Text(title);
    const QString t = captionText(d->title);
    if (d->sub) {
        d->sub->setWindowTitle(t);
    } else if (d->widget) {
        d->widget->setWindowTitle(t);
    }
}

Text TWindow::caption() const {
    return d->title;
}

void TWindow::Paint(DC&, PaintInfo&) {}

void TWindow::CloseWindow() {
    if (d->closed || !CanClose()) return;
    closeNow(this);
}

void TWindow::InvalidateRect(bool) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(d->widget.data())) {
        area->viewport()->update();
    } else if (d->widget) {
        d->widget->update();
    }
    // Whatever moved the current row asks for a repaint afterwards.
    accessibleUpdate(this);
}

int TWindow::GetScrollPos(int bar) const {
    if (Scroller == nullptr) return 0;
    return static_cast<int>(bar == SB_VERT ? Scroller->YPos : Scroller->XPos);
}

Rect TWindow::GetClientRect() const {
    QWidget* client = d->widget.data();
    if (auto* area = qobject_cast<QAbstractScrollArea*>(client)) client = area->viewport();
    if (client == nullptr) return {};
    return Rect{0, 0, client->width(), client->height()};
}

TextMetrics TWindow::GetTextMetrics() const {
    const QFont font = d->widget ? d->widget->font() : QApplication::font();
    const QFontMetrics fm(font);
    // A line drawn by ExtTextOut begins its ink below the inset and keeps every
    // accent and descender of the code page.
    return TextMetrics{QtDC::textInset + textExtent(font).height(), fm.averageCharWidth()};
}

void TWindow::MoveWindow(int x, int y, int w, int h) {
    d->x = x;
    d->y = y;
    d->w = w;
    d->h = h;
    if (!d->widget) return;
    // A label goes sideways with the rows of its parent's view.
    const TScroller* s = Parent ? Parent->Scroller.get() : nullptr;
    d->widget->setGeometry(x - (s ? static_cast<int>(s->XPos * s->XUnit) : 0), y, w, h);
    if (auto* label = qobject_cast<QLabel*>(d->widget.data())) fitLabel(label);
}

void TWindow::SetCursor(Cursor c) {
    QWidget* client = d->widget.data();
    if (auto* area = qobject_cast<QAbstractScrollArea*>(client)) client = area->viewport();
    if (client == nullptr) return;
    if (c == Cursor::SizeWE)
        client->setCursor(Qt::SplitHCursor);
    else
        client->unsetCursor();
}

void TWindow::onCommand(int id, std::function<void()> handler) {
    d->commands[id] = std::move(handler);
}

void TWindow::onMessage(unsigned msg, std::function<void(const Message&)> handler) {
    d->messages[msg] = std::move(handler);
}

bool TWindow::routeCommand(int id) {
    for (TWindow* w = this; w != nullptr; w = w->Parent) {
        auto it = w->d->commands.find(id);
        if (it == w->d->commands.end()) continue;
        auto handler = it->second;  // the handler may rebind its own id
        handler();
        return true;
    }
    return false;
}

bool TWindow::dispatchMessage(unsigned msg, const Message& m) {
    auto it = d->messages.find(msg);
    if (it == d->messages.end()) return false;
    auto handler = it->second;
    handler(m);
    return true;
}

QWidget* TWindow::widget() const {
    return d->widget.data();
}

void closeNow(TWindow* w) {
    auto& d = impl(w);
    if (d.closed) return;
    if (auto* frame = dynamic_cast<TMDIWindow*>(w)) {
        for (TWindow* child : frame->children()) closeNow(child);
        d.closed = true;
        if (d.widget) d.widget->hide();
        frameClosed();
    } else {
        retire(w);
    }
}

void retire(TWindow* w) {
    auto& d = impl(w);
    d.closed = true;
    if (d.sub) {
        d.sub->hide();
    } else if (d.widget) {
        d.widget->hide();
    }
    forget(w);  // commands reach only open windows
    retired().push_back(w);
    (new Grave(w))->deleteLater();
}

void buryRetired() {
    std::vector<TWindow*> graves;
    graves.swap(retired());
    for (TWindow* w : graves) delete w;
}

// ---- labels --------------------------------------------------------------------------

TStatic::TStatic(TWindow* parent, int id, std::string_view text, int x, int y, int w, int h, int)
    : TWindow(parent, text) {
    d->staticId = id;
    d->x = x;
    d->y = y;
    d->w = w;
    d->h = h;
    if (parent != nullptr) {
        impl(parent).children.push_back(this);
        if (parent->widget() != nullptr) makeChildren(parent);
    }
}

void TStatic::SetSortMark(SortMark mark) {
    if (d->sortMark == mark) return;
    d->sortMark = mark;
    if (d->widget) d->widget->update();
}

TStatic::SortMark TStatic::sortMark() const {
    return d->sortMark;
}

// ---- the scroller ------------------------------------------------------------------------

TScroller::TScroller(TWindow* window, int xUnit, int yUnit, long xRange, long yRange)
    : XUnit(xUnit),
      YUnit(yUnit),
      XRange(std::max(0L, xRange)),
      YRange(std::max(0L, yRange)),
      Window(window) {}

void TScroller::SetRange(long xRange, long yRange) {
    XRange = std::max(0L, xRange);
    YRange = std::max(0L, yRange);
    ScrollTo(XPos, YPos);
}

long TScroller::YLast() const {
    const auto* area =
        Window ? qobject_cast<const QAbstractScrollArea*>(impl(Window).widget.data()) : nullptr;
    if (area == nullptr || YUnit <= 0) return YRange;
    // At least one unit is taken as shown, so that even a window too low for a whole
    // row can bring the last one to its top.
    const long shown = std::max(1, (area->viewport()->height() - YBand) / YUnit);
    return std::max(0L, YRange - shown);
}

void TScroller::ScrollBy(long dx, long dy) {
    ScrollTo(XPos + dx, YPos + dy);
}

void TScroller::ScrollTo(long x, long y) {
    const long nx = std::clamp(x, 0L, XRange);
    const long ny = std::clamp(y, 0L, YLast());
    const bool moved = nx != XPos || ny != YPos;
    XPos = nx;
    YPos = ny;
    if (Window == nullptr) return;
    syncScrollBars(Window);
    if (moved) Window->InvalidateRect(true);
}

}  // namespace platform
