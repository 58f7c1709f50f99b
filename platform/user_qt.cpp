// SPDX-License-Identifier: GPL-3.0-or-later
// The person at the screen: Qt's message box, modal dialog loop, file dialog, printer
// dialog and print preview.

#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QLayout>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeView>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/impl.h"
#include "platform/textprinter_qt.h"

namespace platform {

namespace {

// The window manager draws the caption beside its own buttons, in a font of its own
// that is often bold. Qt sizes a box by its text and allows the caption little more
// than its width, so a short message under "FEHLER" showed "F…": the box is made at
// least as wide as the caption in a bold font with room for the caption's buttons.
// The window icon and three buttons (minimise, maximise, close), each about as wide as
// the caption bar is high, with the margins around them and a little air either side
// of a centred caption.
int captionButtonsRoom(const QFontMetrics& fm) {
    return 8 * fm.height();
}

void makeRoomForCaption(QMessageBox& box) {
    QFont title = box.font();
    title.setBold(true);
    const QFontMetrics fm(title);
    const int needed = fm.horizontalAdvance(box.windowTitle()) + captionButtonsRoom(fm);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

// Gives the activation back to the owner once a modal window has gone; a window
// manager does that itself, but without one (or with a slow one) the frame's
// accelerators would wait for a click.
void reactivate(QWidget* owner) {
    if (owner != nullptr) owner->window()->activateWindow();
}

class QtUser : public User {
  public:
    int messageBox(TWindow* owner, std::string_view text, std::string_view caption,
                   unsigned style) override {
        QMessageBox box(parentWidget(owner));
        box.setWindowTitle(toQt(caption));
        box.setText(toQt(text));
        box.setTextFormat(Qt::PlainText);
        if (style & MB_ICONHAND) {
            box.setIcon(QMessageBox::Critical);
        } else if (style & MB_ICONQUESTION) {
            box.setIcon(QMessageBox::Question);
        }
        // Ja, Nein and Abbrechen carry their letters, so that J, N and A answer the
        // box as they do on Windows (a message box takes a button's letter without Alt).
        std::map<QAbstractButton*, int> results;
        std::vector<QPushButton*> buttons;
        auto add = [&](const char* label, QMessageBox::ButtonRole role, int result) {
            QPushButton* b = box.addButton(QString::fromUtf8(label), role);
            results[b] = result;
            buttons.push_back(b);
            return b;
        };
        switch (style & 0x0F) {
            case MB_YESNOCANCEL: {
                add("&Ja", QMessageBox::YesRole, IDYES);
                add("&Nein", QMessageBox::NoRole, IDNO);
                box.setEscapeButton(add("&Abbrechen", QMessageBox::RejectRole, IDCANCEL));
                break;
            }
            case MB_YESNO:
                add("&Ja", QMessageBox::YesRole, IDYES);
                add("&Nein", QMessageBox::NoRole, IDNO);
                break;
            default: {
                box.setEscapeButton(add("OK", QMessageBox::AcceptRole, IDOK));
            }
        }
        const std::size_t defaultButton = (style & MB_DEFBUTTON2) && buttons.size() > 1 ? 1 : 0;
        box.setDefaultButton(buttons[defaultButton]);
        makeRoomForCaption(box);
        box.exec();
        reactivate(parentWidget(owner));
        auto it = results.find(box.clickedButton());
        return it == results.end() ? IDCANCEL : it->second;
    }

    int runDialog(TDialog& dlg) override {
        auto* w = qobject_cast<QDialog*>(dlg.widget());
        if (w != nullptr && !dlg.ended()) {
            w->exec();
            reactivate(w->parentWidget());
        }
        return dlg.ended() ? dlg.endCode() : IDCANCEL;
    }

    bool fileDialog(TWindow* owner, FileDialogKind kind, std::string& path) override {
        QFileDialog fd(parentWidget(owner));
        configureFileDialog(fd, kind, path);
        const bool chosen = fd.exec() == QDialog::Accepted && !fd.selectedFiles().isEmpty();
        reactivate(parentWidget(owner));
        if (!chosen) return false;
        path = fd.selectedFiles().first().toStdString();
        return true;
    }

    bool printerDialog(TWindow* owner, PrinterChoice& choice) override {
        QPrinter printer(QPrinter::HighResolution);
        applyChoice(choice, printer);  // a printer that is gone: the dialog offers the default
        QPrintDialog dialog(&printer, parentWidget(owner));
        dialog.setWindowTitle(QString::fromUtf8("Drucker einrichten"));
        // Printer and paper only: what a report prints is the print command's choice.
        dialog.setOptions(QAbstractPrintDialog::PrintToFile);
        const bool ok = dialog.exec() == QDialog::Accepted;
        reactivate(parentWidget(owner));
        if (!ok) return false;
        choice = choiceOf(printer);
        return true;
    }

    void printPreview(TWindow* owner, const std::function<void()>& report) override {
        QPrinter printer(QPrinter::HighResolution);
        if (const PrinterChoice* c = chosenPrinter()) applyChoice(*c, printer);
        QPrintPreviewDialog preview(&printer, parentWidget(owner));
        preview.setWindowTitle(QString::fromUtf8("Seitenansicht"));
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [&report](QPrinter* pages) {
                             QtTextPrinter onPages(pages);
                             TextPrinter* before = setPrinter(&onPages);
                             report();
                             setPrinter(before);
                         });
        preview.exec();
        reactivate(parentWidget(owner));
    }
};

User* current = nullptr;

}  // namespace

void configureFileDialog(QFileDialog& fd, FileDialogKind kind, const std::string& path) {
    fd.setOption(QFileDialog::DontUseNativeDialog);
    const bool save = kind == FileDialogKind::Save || kind == FileDialogKind::Export;
    fd.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    fd.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Whether an existing file may be replaced is the program's own question (it
    // refuses); Qt's would contradict it.
    fd.setOption(QFileDialog::DontConfirmOverwrite);
    const char* title = kind == FileDialogKind::Open     ? "Öffnen"
                        : kind == FileDialogKind::Save   ? "Speichern unter"
                        : kind == FileDialogKind::Import ? "Importieren"
                                                         : "Exportieren";
    fd.setWindowTitle(QString::fromUtf8(title));
    QString initial = QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
    // A name typed without an ending gets the catalogue's, or the table's the export
    // was given.
    QString suffix = QStringLiteral("lit");
    if (kind == FileDialogKind::Export) suffix = QFileInfo(initial).suffix();
    if (kind != FileDialogKind::Import) fd.setDefaultSuffix(suffix);
    if (initial.contains(u'*') || initial.contains(u'?')) {
        // A pattern in a folder ("/home/anna/Kataloge/*.lit") opens in that folder.
        if (const qsizetype slash = initial.lastIndexOf(u'/'); slash >= 0) {
            const QString folder = initial.left(slash + 1);
            if (QFileInfo(folder).isDir()) fd.setDirectory(folder);
            initial = initial.mid(slash + 1);
        }
        // A table may come with any name: its content tells what it is.
        if (kind == FileDialogKind::Import)
            fd.setNameFilters({initial, QString::fromUtf8("Alle Dateien (*)")});
        else
            fd.setNameFilter(initial);
    } else {
        fd.setNameFilter(QStringLiteral("*.") + suffix);
        if (!initial.isEmpty()) fd.selectFile(initial);
    }
    // Catalogues copied from old DOS and Windows disks have upper-case names
    // (ALT.LIT): the pattern matches without regard to case.
    fd.setFilter(fd.filter() & ~QDir::CaseSensitive);
    sizeToColumns(fd);
}

namespace {

// Once the dialog is laid out for showing, widens it by what its list's columns lack.
class ColumnFitter : public QObject {
  public:
    ColumnFitter(QFileDialog& fd, QTreeView& tree, int columns)
        : QObject(&fd), fd_(fd), tree_(tree), columns_(columns) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == &fd_ && e->type() == QEvent::Show) {
            const int bar = tree_.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &tree_);
            const int lacking = columns_ + bar - tree_.viewport()->width();
            const QRect screen =
                fd_.screen() ? fd_.screen()->availableGeometry() : QRect(0, 0, 1280, 800);
            if (lacking > 0)
                fd_.resize(std::min(fd_.width() + lacking, screen.width() * 95 / 100),
                           fd_.height());
            deleteLater();
            fd_.removeEventFilter(this);
        }
        return false;
    }

  private:
    QFileDialog& fd_;
    QTreeView& tree_;
    int columns_;
};

}  // namespace

void sizeToColumns(QFileDialog& fd) {
    // The list of files with its columns, each as wide as what it shows at its longest
    // (in the desktop's language: "Änderungsdatum", "Verzeichnis", a date with its
    // time), and the dialog as wide as the columns need, as far as the screen allows.
    fd.setViewMode(QFileDialog::Detail);
    auto* tree = fd.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* files = fd.findChild<QFileSystemModel*>();
    if (tree == nullptr || files == nullptr) return;
    const QFontMetrics fm(tree->font());
    // Sizes and dates as the program's language or the system's writes them, whichever
    // is longer.
    auto longer = [&fm](const QString& a, const QString& b) {
        return fm.horizontalAdvance(a) >= fm.horizontalAdvance(b) ? a : b;
    };
    auto size = [](const QLocale& l) { return l.formattedDataSize(1023 * 1024 + 1000); };
    auto date = [](const QLocale& l) {
        return l.toString(QDateTime(QDate(2026, 12, 28), QTime(23, 58)), QLocale::ShortFormat);
    };
    const QLocale program, system = QLocale::system();
    // The type of a folder ("Verzeichnis") and of a catalogue (its MIME type's name).
    const QAbstractFileIconProvider* icons = files->iconProvider();
    const QString folderType = icons ? icons->type(QFileInfo(QDir::tempPath())) : QString();
    const QString catalogueType =
        QMimeDatabase()
            .mimeTypeForFile(QStringLiteral("katalog.lit"), QMimeDatabase::MatchExtension)
            .comment();
    const QString longest[] = {QString(24, u'n'), longer(size(program), size(system)),
                               longer(folderType, catalogueType),
                               longer(date(program), date(system))};
    QHeaderView* header = tree->header();
    int columns = 0;
    for (int i = 0; i < header->count(); ++i) {
        const QString text = i < 4 ? longest[i] : QString();
        const int needed = std::max(header->sectionSizeHint(i),
                                    fm.horizontalAdvance(text) + 3 * fm.averageCharWidth());
        header->resizeSection(i, std::max(header->sectionSize(i), needed));
        if (!header->isSectionHidden(i)) columns += header->sectionSize(i);
    }
    // Tall enough for a good number of files; the width follows once it is laid out.
    const QRect screen = fd.screen() ? fd.screen()->availableGeometry() : QRect(0, 0, 1280, 800);
    const int lines = 26;
    fd.resize(fd.width(),
              std::min(std::max(fd.height(), lines * fm.lineSpacing()), screen.height() * 9 / 10));
    fd.installEventFilter(new ColumnFitter(fd, *tree, columns));
}

User& user() {
    static QtUser qt;
    return current ? *current : qt;
}

User* setUser(User* u) {
    return std::exchange(current, u);
}

int MessageBox(TWindow* owner, std::string_view text, std::string_view caption, unsigned style) {
    // Without a caption of its own a box carries the system's default caption, as a
    // German desktop shows it; the application's internal name means nothing to a user.
    return user().messageBox(owner, text, caption.empty() ? std::string_view("Fehler") : caption,
                             style);
}

bool PrinterSetupDialog(TWindow* owner) {
    PrinterChoice choice = chosenPrinter() ? *chosenPrinter() : PrinterChoice{};
    if (!user().printerDialog(owner, choice)) return false;
    choosePrinter(choice);
    return true;
}

void PrintPreview(TWindow* owner, const std::function<void()>& report) {
    user().printPreview(owner, report);
}

TFileDialog::TFileDialog(TWindow* parent, FileDialogKind kind, std::string& path)
    : parent_(parent), kind_(kind), path_(path) {}

int TFileDialog::Execute() {
    return user().fileDialog(parent_, kind_, path_) ? IDOK : IDCANCEL;
}

}  // namespace platform
