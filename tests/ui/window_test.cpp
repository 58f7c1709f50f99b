// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue window as today's users expect it: it fills the frame, and the frame
// names it.

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMdiSubWindow>

#include "tests/ui/program.h"

using namespace ids;
using namespace platform;

namespace uitest {
namespace {

class Window : public Program {
  protected:
    QMdiSubWindow* sub() {
        return window() ? qobject_cast<QMdiSubWindow*>(window()->widget()->parentWidget())
                        : nullptr;
    }
    QString frameCaption() { return frame().widget()->windowTitle(); }
};

TEST_F(Window, OpensMaximisedAndTheFrameNamesItsCatalogue) {
    const std::string path = catalogue("k.lit", "", {book("Faust", "Goethe")});
    openCatalogue(path, "");
    ASSERT_NE(sub(), nullptr);
    EXPECT_TRUE(sub()->isMaximized());
    EXPECT_EQ(frameCaption(), QString::fromStdString("Quillora - [" + path + "]"));

    // Save As renames it; closing gives the frame its own name back.
    const std::string other = dir.file("neu.lit");
    person.expectFileDialog(FileDialogKind::Save)
        .choose(other)
        .expectDialog("Zugangsprüfung")
        .press(id_Ok);
    command(cm_FileSaveAs);
    EXPECT_EQ(frameCaption(), QString::fromStdString("Quillora - [" + other + "]"));
    command(cm_schliessen);
    EXPECT_EQ(frameCaption(), "Quillora");
}

}  // namespace
}  // namespace uitest
