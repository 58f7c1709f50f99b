// SPDX-License-Identifier: GPL-3.0-or-later
// The MDI frame: a main window around an MDI area, with the menu bar built from the
// frame's menu. Its close box asks CanClose, which asks every child first.

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStatusBar>
#include <QUrl>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/impl.h"

namespace platform {

namespace {

class FrameWidget : public QMainWindow, public Owned {
  public:
    explicit FrameWidget(TMDIWindow* frame) {
        owner = frame;
        setAcceptDrops(true);
    }

  protected:
    // The local files a drag carries, as UTF-8 paths; other addresses are left out.
    static std::vector<std::string> localFiles(const QMimeData* data) {
        std::vector<std::string> paths;
        if (data == nullptr) return paths;
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
        return paths;
    }
    // Nothing is taken while a modal dialog or message box is up: the frame waits for it.
    bool takes(const QMimeData* data) const {
        return owner != nullptr && !impl(owner).closed &&
               QApplication::activeModalWidget() == nullptr &&
               owner->acceptsFiles(localFiles(data));
    }
    void dragEnterEvent(QDragEnterEvent* e) override {
        if (takes(e->mimeData()))
            e->acceptProposedAction();
        else
            e->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* e) override {
        if (takes(e->mimeData()))
            e->acceptProposedAction();
        else
            e->ignore();
    }
    void dropEvent(QDropEvent* e) override {
        if (!takes(e->mimeData())) {
            e->ignore();
            return;
        }
        e->acceptProposedAction();
        // The drag's source waits until the drop returns; the files are taken after,
        // from the event loop, and not at all once the frame is gone.
        QMetaObject::invokeMethod(
            this,
            [this, paths = localFiles(e->mimeData())] {
                if (owner != nullptr && !impl(owner).closed) owner->DropFiles(paths);
            },
            Qt::QueuedConnection);
    }
    void closeEvent(QCloseEvent* e) override {
        if (owner != nullptr && !impl(owner).closed) {
            owner->CloseWindow();
            if (!impl(owner).closed) {
                e->ignore();
                return;
            }
        }
        e->accept();
    }
};

// The close box and the system menu of an MDI child go through CloseWindow.
class ChildCloseFilter : public QObject {
  public:
    ChildCloseFilter(TWindow* w, QObject* parent) : QObject(parent), w_(w) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) {
            // The sub-window acts on a click in its title bar by the button that the
            // pointer was last seen over; while a message box was up (the save
            // question, answered "Abbrechen") it saw the pointer leave and nothing
            // since, so the next click on the close box would go nowhere. It is told
            // where the pointer is before it takes the click.
            const auto* press = static_cast<QMouseEvent*>(e);
            QMouseEvent move(QEvent::MouseMove, press->position(), press->scenePosition(),
                             press->globalPosition(), Qt::NoButton, Qt::NoButton,
                             press->modifiers());
            QCoreApplication::sendEvent(o, &move);
            return false;
        }
        if (e->type() != QEvent::Close || impl(w_).closed) return false;
        e->ignore();
        w_->CloseWindow();  // hides the sub-window once CanClose agrees
        return true;
    }

  private:
    TWindow* w_;
};

// A maximised child follows the MDI area by itself. One that is not is kept within
// the area when the frame shrinks, so that its caption buttons, scroll bars and last
// column stay within reach.
class KeepChildrenInside : public QObject {
  public:
    explicit KeepChildrenInside(QMdiArea* area) : QObject(area), area_(area) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize) {
            const QRect room = area_->viewport()->rect();
            for (QMdiSubWindow* sub : area_->subWindowList()) {
                if (sub->isMaximized() || sub->isMinimized()) continue;
                QRect g = sub->geometry();
                g.setWidth(std::min(g.width(), room.width()));
                g.setHeight(std::min(g.height(), room.height()));
                g.moveRight(std::min(g.right(), room.right()));
                g.moveBottom(std::min(g.bottom(), room.bottom()));
                g.moveLeft(std::max(g.left(), room.left()));
                g.moveTop(std::max(g.top(), room.top()));
                if (g != sub->geometry()) sub->setGeometry(g);
            }
        }
        return false;
    }

  private:
    QMdiArea* area_;
};

}  // namespace

TMDIWindow::TMDIWindow(std::string_view title, std::unique_ptr<Menu> menu)
    : TWindow(nullptr, title) {
    d->menu = std::move(menu);
}

TMDIWindow::~TMDIWindow() {
    destroyChildren(this);  // while the menu they may still set exists
    d->menu.reset();
}

HMENU TMDIWindow::menu() const {
    return d->menu.get();
}

std::vector<TWindow*> TMDIWindow::children() const {
    std::vector<TWindow*> list;
    for (TWindow* c : d->children)
        if (dynamic_cast<TStatic*>(c) == nullptr) list.push_back(c);
    return list;
}

bool TMDIWindow::CanClose() {
    for (TWindow* c : children())
        if (!c->CanClose()) return false;
    return true;
}

void TMDIWindow::IdleAction() {
    for (TWindow* c : children()) c->IdleAction();
}

void TMDIWindow::SetStatusFields(const std::vector<Text>& texts) {
    if (texts == d->statusTexts) return;
    d->statusTexts = texts;
    auto* main = qobject_cast<QMainWindow*>(d->widget.data());
    if (main == nullptr) return;
    QStatusBar* bar = main->statusBar();
    while (d->status.size() < texts.size()) {
        auto* label = new QLabel(bar);
        // A field is as wide as its text, with room around it.
        label->setContentsMargins(8, 0, 8, 0);
        bar->addPermanentWidget(label);
        d->status.emplace_back(label);
    }
    for (std::size_t i = 0; i < d->status.size(); ++i) {
        QLabel* label = d->status[i];
        if (label == nullptr) continue;
        const Text t = i < texts.size() ? texts[i] : Text();
        label->setText(toQt(t));
        label->setVisible(!t.empty());
    }
}

std::vector<Text> TMDIWindow::StatusFields() const {
    return d->statusTexts;
}

void TMDIWindow::ShowStatusMessage(std::string_view text, int milliseconds) {
    if (auto* main = qobject_cast<QMainWindow*>(d->widget.data()))
        main->statusBar()->showMessage(toQt(text), std::max(0, milliseconds));
}

void TMDIWindow::ClearStatusMessage() {
    if (auto* main = qobject_cast<QMainWindow*>(d->widget.data()))
        main->statusBar()->clearMessage();
}

Text TMDIWindow::StatusMessage() const {
    auto* main = qobject_cast<QMainWindow*>(d->widget.data());
    return main != nullptr ? fromQt(main->statusBar()->currentMessage()) : Text();
}

void ShowStatusMessage(std::string_view text, int milliseconds) {
    if (Application != nullptr && Application->MainWindow != nullptr)
        Application->MainWindow->ShowStatusMessage(text, milliseconds);
}

void ClearStatusMessage() {
    if (Application != nullptr && Application->MainWindow != nullptr)
        Application->MainWindow->ClearStatusMessage();
}

QMainWindow* makeFrame(TMDIWindow* frame) {
    auto& d = impl(frame);
    auto* main = new FrameWidget(frame);
    auto* area = new QMdiArea(main);
    main->setCentralWidget(area);
    main->statusBar()->setSizeGripEnabled(true);
    area->viewport()->installEventFilter(new KeepChildrenInside(area));
    main->setWindowTitle(captionText(frame->caption()));
    main->resize(frame->Attr.W > 0 ? frame->Attr.W : 1024, frame->Attr.H > 0 ? frame->Attr.H : 768);
    d.widget = main;
    d.mdi = area;
    if (d.menu) d.menu->attach(frame);
    return main;
}

bool makeMdiChild(TMDIWindow* frame, TWindow* w) {
    auto& f = impl(frame);
    if (!f.mdi) return false;
    QWidget* view = withFilterField(w, makeView(w, nullptr));
    QMdiSubWindow* sub = f.mdi->addSubWindow(view);
    sub->installEventFilter(new ChildCloseFilter(w, sub));
    // The sub-window's own system menu would take Ctrl+F4 and Ctrl+W for itself; those
    // keys belong to the program's accelerators, which grey them with "Schließen".
    // Its items keep showing them and work while that menu is open.
    if (QMenu* system = sub->systemMenu())
        for (QAction* a : system->actions()) a->setShortcutContext(Qt::WidgetShortcut);
    impl(w).sub = sub;
    sub->setWindowTitle(captionText(w->caption()));
    const QSize area = f.mdi->viewport()->size();
    // A new child fills the frame unless it asks for a size.
    sub->resize(w->Attr.W > 0 ? w->Attr.W : area.width(),
                w->Attr.H > 0 ? w->Attr.H : area.height());
    f.children.push_back(w);
    return true;
}

void showMdiChild(TWindow* w) {
    auto& d = impl(w);
    if (w->Attr.Style & WS_MAXIMIZE) {
        d.sub->showMaximized();
    } else {
        d.sub->show();
    }
    if (auto* area = d.sub->mdiArea()) area->setActiveSubWindow(d.sub);
    // The new catalogue takes the keyboard: arrow keys move in it at once.
    d.widget->window()->activateWindow();
    d.widget->setFocus();
}

TWindow* activeWindow() {
    TMDIWindow* frame = Application ? Application->MainWindow.get() : nullptr;
    if (frame == nullptr || impl(frame).closed) return nullptr;
    if (QMdiArea* area = impl(frame).mdi) {
        if (QMdiSubWindow* current = area->currentSubWindow()) {
            for (TWindow* c : frame->children())
                if (impl(c).sub == current && !impl(c).closed) return c;
        }
    }
    return frame;
}

}  // namespace platform
