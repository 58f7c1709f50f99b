// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: the Qt application underneath, the main window, the
// message loop, making windows, running dialogs and the accelerator keys.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QShortcut>
#include <QTranslator>
#include <utility>

#include "model/cp1252.h"
#include "platform/impl.h"
#include "platform/textprinter_qt.h"
#include "resources/book_icon.h"

namespace platform {

TApplication* Application = nullptr;
bool failNextChildWindow = false;

namespace {
QEventLoop* runLoop = nullptr;

// The program speaks German, also in Qt's own dialogs (the file dialog, for one).
void installGermanTranslations() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto* t = new QTranslator(QCoreApplication::instance());
    if (t->load(QLocale(), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(t);
    else
        delete t;
}

QKeySequence keyOf(const resources::Accelerator& a) {
    int key = 0;
    if (a.virtualKey >= 0x70 && a.virtualKey <= 0x87) {
        key = Qt::Key_F1 + (a.virtualKey - 0x70);
    } else if ((a.virtualKey >= 'A' && a.virtualKey <= 'Z') ||
               (a.virtualKey >= '0' && a.virtualKey <= '9')) {
        key = a.virtualKey;
    }
    Qt::KeyboardModifiers modifiers;
    if (a.modifiers & resources::Alt) modifiers |= Qt::AltModifier;
    if (a.modifiers & resources::Ctrl) modifiers |= Qt::ControlModifier;
    if (a.modifiers & resources::Shift) modifiers |= Qt::ShiftModifier;
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key)));
}

void report(TWindow* owner, std::string_view utf8) {
    MessageBox(owner, model::utf8ToCp1252(utf8).value_or(std::string(utf8)), "",
               MB_OK | MB_ICONHAND);
}
// The program's icon: a closed book, drawn from the shapes the icon files come from.
QIcon bookIcon() {
    QPixmap pm(resources::bookIconSize, resources::bookIconSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (const resources::IconShape& s : resources::bookIcon) {
        p.setBrush(QColor(QRgb(s.rgb)));
        p.drawRoundedRect(QRectF(s.x, s.y, s.w, s.h), s.radius, s.radius);
    }
    p.end();
    return QIcon(pm);
}
}  // namespace

struct TApplication::Impl {
    std::string name;
    std::unique_ptr<QApplication> ownApp;
    const resources::AcceleratorTable* accelerators = nullptr;
    std::vector<QPointer<QShortcut>> shortcuts;
    QMetaObject::Connection idleHook;

    void installAccelerators(TApplication* app) {
        for (auto& s : shortcuts) delete s.data();
        shortcuts.clear();
        QWidget* frame = app->MainWindow ? app->MainWindow->widget() : nullptr;
        if (accelerators == nullptr || frame == nullptr) return;
        for (const resources::Accelerator& a : accelerators->entries) {
            auto* s = new QShortcut(keyOf(a), frame);
            s->setContext(Qt::WindowShortcut);  // not while a modal dialog is up
            const int id = a.command;
            QObject::connect(s, &QShortcut::activated, s, [app, id] { app->sendCommand(id); });
            shortcuts.emplace_back(s);
            if (a.shownInMenu && app->MainWindow->menu() != nullptr)
                showShortcut(*app->MainWindow->menu(), id, keyOf(a));
        }
    }
};

TApplication::TApplication(std::string_view name) : d(std::make_unique<Impl>()) {
    d->name = std::string(name);
    if (QApplication::instance() == nullptr) {
        static int argc = 1;
        static char arg0[] = "quillora";
        static char* argv[] = {arg0, nullptr};
        d->ownApp = std::make_unique<QApplication>(argc, argv);
    }
    installGermanTranslations();
    QApplication::setWindowIcon(bookIcon());
    // The frame ends the program, not the last visible window.
    QApplication::setQuitOnLastWindowClosed(false);
    setSystemPrinter(&systemPrinter());
    Application = this;
    // Whatever else the person did (a close box, a scroll bar): the windows catch up
    // before the program waits again.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        d->idleHook = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                                       dispatcher, [] { idle(); });
}

TApplication::~TApplication() {
    QObject::disconnect(d->idleHook);
    buryRetired();
    MainWindow.reset();
    if (Application == this) Application = nullptr;
}

const std::string& TApplication::name() const {
    return d->name;
}

void TApplication::InitInstance() {
    InitMainWindow();
    if (MainWindow == nullptr || makeWindow(MainWindow.get()) == nullptr) return;
    QWidget* w = MainWindow->widget();
    if (MainWindow->Attr.Style & WS_MAXIMIZE) {
        // Without a window manager (a bare X server) nobody maximizes the window for
        // us, so it is given the whole screen first.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            w->setGeometry(screen->availableGeometry());
        w->showMaximized();
    } else {
        w->move(MainWindow->Attr.X, MainWindow->Attr.Y);
        w->show();
    }
    // The keyboard belongs to the frame from the start, so that its menu keys and
    // accelerators work before any click, also where no window manager hands new
    // windows the focus.
    w->activateWindow();
}

void SetDesktopFileName(std::string_view id) {
    QGuiApplication::setDesktopFileName(
        QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size())));
}

int TApplication::Run() {
    if (MainWindow == nullptr || impl(MainWindow.get()).closed) return 0;
    QEventLoop loop;
    runLoop = &loop;
    loop.exec();
    runLoop = nullptr;
    buryRetired();
    return 0;
}

void frameClosed() {
    if (runLoop != nullptr) runLoop->quit();
}

TWindow* TApplication::MakeWindow(std::unique_ptr<TWindow> w) {
    TWindow* made = makeWindow(w.get());
    // Made, it belongs to its frame or, a window of its own, to its closing.
    if (made != nullptr) static_cast<void>(w.release());
    return made;
}

TWindow* TApplication::makeWindow(TWindow* w) {
    if (w == nullptr) return nullptr;
    if (auto* frame = dynamic_cast<TMDIWindow*>(w)) {
        makeFrame(frame);
        if (frame == MainWindow.get()) d->installAccelerators(this);
        frame->SetupWindow();
        return w;
    }
    auto* parentFrame = dynamic_cast<TMDIWindow*>(w->Parent);
    if (std::exchange(failNextChildWindow, false)) parentFrame = nullptr;
    if (dynamic_cast<TDialog*>(w) == nullptr && parentFrame != nullptr &&
        makeMdiChild(parentFrame, w)) {
        w->SetupWindow();
        showMdiChild(w);
        return w;
    }
    if (dynamic_cast<TDialog*>(w) == nullptr && w->Parent == nullptr) {
        makeView(w, nullptr)->show();  // a window of its own
        w->SetupWindow();
        return w;
    }
    report(w->Parent, "Das Fenster kann nicht erstellt werden.");
    return nullptr;
}

int TApplication::ExecDialog(std::unique_ptr<TDialog> dlg) {
    if (dlg == nullptr) return IDCANCEL;
    return dlg->Execute();
}

void TApplication::LoadAccelerators(std::string_view name) {
    d->accelerators = resources::findAccelerators(name);
    d->installAccelerators(this);
}

bool TApplication::sendCommand(int id) {
    bool taken = false;
    HMENU m = MainWindow != nullptr ? MainWindow->menu() : nullptr;
    // A grayed item cannot be chosen, not even by its key.
    if (m == nullptr || !m->contains(id) || m->isEnabled(id)) {
        TWindow* target = activeWindow();
        taken = target != nullptr && target->routeCommand(id);
    }
    idle();
    return taken;
}

void idle() {
    static bool running = false;
    if (running || Application == nullptr || Application->MainWindow == nullptr ||
        impl(Application->MainWindow.get()).closed)
        return;
    running = true;
    Application->MainWindow->IdleAction();
    running = false;
}

int GetSystemMetrics(int index) {
    if (index != SM_CXSCREEN) return 0;
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 0;
}

void reportDialogFailure(TWindow* owner, const std::string& name) {
    report(owner, "Der Dialog \"" + name + "\" kann nicht erstellt werden.");
}

}  // namespace platform
