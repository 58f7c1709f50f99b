// SPDX-License-Identifier: GPL-3.0-or-later
// The frame as a desktop user meets it: the close box of a catalogue window and the
// open dialog's list of files.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QTreeView>
#include <fstream>

#include "platform/platform.h"
#include "platform/testing/recording_dc.h"
#include "platform/testing/test_hooks.h"
#include "tests/platform/app.h"
#include "tests/storage/fixture.h"

namespace platform {
namespace {

using support::App;

// A window whose close is refused, as after "Abbrechen" in the save question.
class Refusing : public TWindow {
  public:
    using TWindow::TWindow;
    bool CanClose() override {
        ++asked;
        return false;
    }
    int asked = 0;
};

TEST(CloseBox, EveryClickAsksAgainAfterARefusal) {
    testing::ensureQtApp();
    App app;
    app.InitInstance();
    auto* w = static_cast<Refusing*>(
        app.MakeWindow(std::make_unique<Refusing>(app.MainWindow.get(), "a.lit")));
    ASSERT_NE(w, nullptr);
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(w->widget()->parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->showNormal();
    sub->setGeometry(0, 0, 400, 300);
    QStyleOptionTitleBar opt;
    opt.initFrom(sub);
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = sub->windowFlags();
    opt.rect =
        QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub));
    const QPoint closeBox =
        sub->style()
            ->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarCloseButton, sub)
            .center();

    QTest::mouseMove(sub, closeBox);
    for (int click = 1; click <= 3; ++click) {
        QTest::mouseClick(sub, Qt::LeftButton, {}, closeBox);
        EXPECT_EQ(w->asked, click) << "click " << click;
        // The question was a window of its own: the pointer left the sub-window for it
        // and comes back without moving.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(sub, &leave);
    }
    EXPECT_TRUE(sub->isVisible());
}

TEST(OpenDialog, ListsCataloguesWithUpperCaseNames) {
    testing::ensureQtApp();
    fixture::TempDir dir;
    for (const char* name : {"ALT.LIT", "Alt2.Lit", "neu.lit", "brief.txt"})
        std::ofstream(dir.file(name)) << "x";
    QFileDialog fd;
    testing::configureFileDialog(fd, FileDialogKind::Open, "*.lit");
    auto* model = fd.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    fd.setDirectory(QString::fromStdString(dir.file("")));
    const QModelIndex root = model->index(model->rootPath());
    // The model reads the folder in the background.
    for (int i = 0; i < 100 && model->rowCount(root) < 3; ++i) QTest::qWait(20);
    QStringList shown;
    for (int i = 0; i < model->rowCount(root); ++i) {
        const QModelIndex ix = model->index(i, 0, root);
        if (model->flags(ix) & Qt::ItemIsEnabled) shown << model->fileName(ix);
    }
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"ALT.LIT", "Alt2.Lit", "neu.lit"}));
}

// Both file dialogs open showing every column of the list whole, and a pattern with a
// folder in front opens in that folder.
TEST(FileDialogs, ShowEveryColumnWholeAndOpenInThePatternsFolder) {
    testing::ensureQtApp();
    App app;  // in German, as the program speaks: "Änderungsdatum" is a long title
    fixture::TempDir dir;
    for (FileDialogKind kind : {FileDialogKind::Open, FileDialogKind::Save}) {
        QFileDialog fd;
        testing::configureFileDialog(
            fd, kind, kind == FileDialogKind::Open ? dir.file("*.lit") : dir.file("Noname.lit"));
        EXPECT_EQ(QDir(fd.directory()).canonicalPath(),
                  QDir(QString::fromStdString(dir.file(""))).canonicalPath());
        fd.show();
        QApplication::processEvents();
        auto* tree = fd.findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(tree->isVisible()) << "the list shows its columns";
        const QHeaderView* header = tree->header();
        int columns = 0;
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i)) continue;
            const QString title = header->model()->headerData(i, Qt::Horizontal).toString();
            EXPECT_GE(header->sectionSize(i), header->sectionSizeHint(i)) << title.toStdString();
            columns += header->sectionSize(i);
        }
        EXPECT_LE(columns, tree->viewport()->width()) << "the last column is cut";
        fd.hide();
    }
}

}  // namespace
}  // namespace platform
