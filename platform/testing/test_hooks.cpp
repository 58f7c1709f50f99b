// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/testing/test_hooks.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QList>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>

#include "platform/impl.h"

namespace platform::testing {

void holdBackgroundWork(std::function<void()> hold) {
    beforeBackgroundWork = std::move(hold);
}

bool waitForBackgroundWork() {
    QElapsedTimer clock;
    clock.start();
    while (backgroundRunning > 0) {
        // The limit, in milliseconds, is checked between rounds of event handling. Events must
        // keep running here: blocking this thread would hold up whatever is delivered through its
        // loop.
        if (clock.elapsed() > 60000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void failNextMakeWindow() {
    failNextChildWindow = true;
}

int redrawCount(const Menu& menu) {
    return menu.d->redraws;
}

void configureFileDialog(QFileDialog& fd, FileDialogKind kind, const std::string& path) {
    // Qualified to reach the platform's function rather than this wrapper.
    platform::configureFileDialog(fd, kind, path);
}

bool dropFiles(TMDIWindow& frame, const std::vector<std::string>& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& p : paths)
        urls.append(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(p))));
    data.setUrls(urls);
    QWidget* w = frame.widget();
    // Through the frame's window, as the desktop delivers them: the window finds the
    // widget under the pointer that takes drops, here above the MDI area.
    QObject* target = w->windowHandle() != nullptr ? static_cast<QObject*>(w->windowHandle()) : w;
    const QPoint at = w->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    // A drop may follow just an accepted enter; after a refusal the drag is ended with a leave
    // event, so the target is not left in the middle of one.
    if (!enter.isAccepted()) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(target, &leave);
        return false;
    }
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    // Delivers events posted while the drop was handled, so a test sees their effect on return.
    QCoreApplication::sendPostedEvents();
    return drop.isAccepted();
}

QLineEdit* filterField(const TWindow& w) {
    return impl(&w).filterField;
}

void clearSettings() {
    // Without the qualifier this would call itself without end.
    platform::clearSettings();
}

void usePrivateSettings() {
    // Static, so the folder lasts until the program ends and a second call uses the same one.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/quillora-settings-XXXXXX"));
    // Without its own folder a test would write the user's settings: better not run.
    if (!folder.isValid()) qFatal("no folder for the test's settings");
    // On Linux QSettings finds the user's files through this variable, so it must be set before
    // the settings are first opened.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
}

}  // namespace platform::testing
