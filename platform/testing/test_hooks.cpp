// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/testing/test_hooks.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include "platform/impl.h"

namespace platform::testing {

void failNextMakeWindow() {
    failNextChildWindow = true;
}

int redrawCount(const Menu& menu) {
    return menu.d->redraws;
}

void configureFileDialog(QFileDialog& fd, FileDialogKind kind, const std::string& path) {
    platform::configureFileDialog(fd, kind, path);
}

void clearSettings() {
    platform::clearSettings();
}

void usePrivateSettings() {
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/quillora-settings-XXXXXX"));
    // Without its own folder a test would write the user's settings: better not run.
    if (!folder.isValid()) qFatal("no folder for the test's settings");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
}

}  // namespace platform::testing
