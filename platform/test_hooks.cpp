// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/test_hooks.h"

#include "platform/impl.h"

namespace platform::testing {

void failNextMakeWindow() {
    failNextChildWindow = true;
}

int redrawCount(const Menu& menu) {
    return menu.d->redraws;
}

// The qualified name picks the platform's own function; unqualified, the call would also find this
// wrapper of the same name.
void configureFileDialog(QFileDialog& fd, FileDialogKind kind, const std::string& path) {
    platform::configureFileDialog(fd, kind, path);
}

}  // namespace platform::testing
