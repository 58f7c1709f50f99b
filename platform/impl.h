// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layer's private state of a window and the helpers its source files share.
// Nothing outside platform/ includes this.

#include <QAction>
#include <QFont>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "resources/resources.h"

class QMdiArea;
class QMdiSubWindow;
class QMainWindow;
class QFileDialog;
class QLabel;

namespace platform {

struct TWindow::Impl {
    Text title;  // Windows-1252
    std::map<int, std::function<void()>> commands;
    std::map<unsigned, std::function<void(const Message&)>> messages;

    QPointer<QWidget> widget;        // the screen element
    QPointer<QMdiSubWindow> sub;     // the MDI frame around it, for MDI children
    std::vector<TWindow*> children;  // labels (owned) and, for the frame, MDI children (owned)
    bool closed = false;             // closed and waiting to be destroyed

    // The filter field above the rows, if the window asked for one.
    std::function<void(const Text&)> filterChanged;
    std::string filterPlaceholder;  // UTF-8
    int filterLimit = 0;
    QPointer<QLineEdit> filterField;

    // A label (TStatic): its id and place in pixels.
    int staticId = 0;
    TStatic::SortMark sortMark = TStatic::SortMark::None;
    int x = 0, y = 0, w = 0, h = 0;

    // The frame (TMDIWindow).
    std::unique_ptr<Menu> menu;
    QPointer<QMdiArea> mdi;
    std::vector<Text> statusTexts;         // the status bar's fields
    std::vector<QPointer<QLabel>> status;  // their labels
    bool closing = false;                  // CloseWindow has asked CanClose already

    // A dialog (TDialog).
    const resources::DialogTemplate* tmpl = nullptr;
    std::string resourceName;
    std::map<int, QWidget*> controls;
    bool ended = false;
    int endCode = 0;
};

struct Menu::Impl {
    std::vector<std::unique_ptr<QMenu>> popups;
    std::map<int, QAction*> actions;
    QPointer<QMenuBar> bar;
    int redraws = 0;  // how often DrawMenuBar ran
};

// Shows the key beside the command's menu item. The key itself works through the
// accelerator table; the item only names it.
void showShortcut(Menu& menu, int id, const QKeySequence& key);

// When set, the next MakeWindow of a child window fails as when its screen element
// cannot be made; the platform's test support sets it.
extern bool failNextChildWindow;
// How many pieces of Background work run now, and what runs on their thread before
// each (a test holds it there).
extern std::atomic<int> backgroundRunning;
extern std::function<void()> beforeBackgroundWork;

// What every screen element of a window knows of its window; cleared when the
// window object goes first.
struct Owned {
    TWindow* owner = nullptr;
    virtual ~Owned() = default;
};

struct WindowAccess {
    static TWindow::Impl& of(const TWindow* w) { return *w->d; }
};
inline TWindow::Impl& impl(const TWindow* w) {
    return WindowAccess::of(w);
}

// ---- text at the layer's edge ----------------------------------------------------
// Windows-1252 bytes to what a control shows. The five bytes the code page leaves
// undefined become the C1 code points of the same value, so they survive a round
// trip through a control byte for byte.
QString toQt(std::string_view cp1252);
// Back to Windows-1252; a character the code page cannot hold becomes '?' (the
// controls never let one in, so this only catches text put in by the layer itself).
Text fromQt(const QString& s);
// What a window's caption shows: UTF-8 when it reads as such (a path), else
// Windows-1252.
QString captionText(std::string_view title);
// Whether the code page holds the character (control characters included).
bool representable(QChar c);
// Whether a person may type or paste it: representable and not a control character.
bool typeable(QChar c);
// Overwrites a copy of a text before it is released (passwords must not linger).
void wipe(std::string& s);
void wipe(QString& s);
// Resource texts (UTF-8).
QString fromUtf8(const char* s);

// ---- window helpers ------------------------------------------------------------------
// The window a command goes to first: the frame's current MDI child, else the frame.
TWindow* activeWindow();
// The window the platform's own message boxes belong to, as a parent widget.
QWidget* parentWidget(TWindow* w);
// Builds the screen element of a window that is not a frame or a dialog.
QWidget* makeView(TWindow* w, QWidget* parent);
// Brings the scroll bars of w's view in line with its scroller.
void syncScrollBars(TWindow* w);
// Tells a screen reader that the current row of w's view may have moved.
void accessibleUpdate(TWindow* w);
// Makes Qt's accessibility ask us about our views, the items of our menus and the
// radio groups of dialogs.
void installAccessibility();
// Marks an action as an item of one of our menus, which a screen reader then hears by
// its name alone (see accessible.cpp).
void markMenuItem(QAction* item);
// Marks the widget that holds a dialog's radio group, which a screen reader then hears
// as a group, by its accessible name.
void markRadioGroup(QWidget* box);
// The view of w with the filter field above it, in a widget of their own that takes
// the view's place; the view itself when w asked for no field.
QWidget* withFilterField(TWindow* w, QWidget* view);
// Builds the labels of w inside its view.
void makeChildren(TWindow* w);
// Gives a label the view's font, made smaller only where the label is too low for it.
void fitLabel(QLabel* label);
// Builds the frame's main window with its MDI area and menu bar.
QMainWindow* makeFrame(TMDIWindow* frame);
// Makes w an MDI child of the frame (hidden until showMdiChild); false without an MDI area.
bool makeMdiChild(TMDIWindow* frame, TWindow* w);
void showMdiChild(TWindow* w);
// Sets up Qt's file dialog as the program's file-open or file-save dialog on the
// initial name or pattern.
void configureFileDialog(QFileDialog& fd, FileDialogKind kind, const std::string& path);
// Makes the file dialog as large as its list's columns need to show whole.
void sizeToColumns(QFileDialog& fd);
// Pixels per dialog unit, from a dialog font.
struct DialogUnits {
    int charWidth, charHeight;
    int x(int du) const { return static_cast<int>(std::lround(du * charWidth / 4.0)); }
    int y(int du) const { return static_cast<int>(std::lround(du * charHeight / 8.0)); }
};
DialogUnits dialogUnits(const QFont& font);
QFont dialogFont(const resources::DialogTemplate& t);
// Builds the dialog's widget and controls; false when it has no template.
bool makeDialog(TDialog* dlg);
// Closes a window whose CanClose has agreed: a frame with all its children.
void closeNow(TWindow* w);
// The frame has closed: Run's loop ends.
void frameClosed();
// Reports a dialog whose template does not exist.
void reportDialogFailure(TWindow* owner, const std::string& name);
// Hides a closed window and destroys its object once control is back in the loop.
void retire(TWindow* w);
// Destroys the child windows of w, open or closed.
void destroyChildren(TWindow* w);
// Destroys the windows that closed since the last call.
void buryRetired();
// The main window's IdleAction, once the program has handled something the person did
// (not again while it runs).
void idle();
// Forgets every setting of the program.
void clearSettings();

}  // namespace platform
