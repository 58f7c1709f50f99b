// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Our stand-in for the windowing platform, built on Qt 6 Widgets. Everything above
// this layer is written against these names; only the layer itself includes Qt
// Widgets or PrintSupport headers.
//
// Text crosses this layer as Windows-1252 bytes (std::string / std::string_view),
// paths as UTF-8 of any length. Resource texts (resources/) are UTF-8.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "printer/textprinter.h"

class QWidget;

namespace platform {

using Text = std::string;  // Windows-1252 bytes

// ---- message boxes -------------------------------------------------------------
constexpr unsigned MB_OK = 0x00;
constexpr unsigned MB_YESNOCANCEL = 0x03;
constexpr unsigned MB_YESNO = 0x04;
constexpr unsigned MB_ICONHAND = 0x10;
constexpr unsigned MB_ICONSTOP = MB_ICONHAND;
constexpr unsigned MB_ICONQUESTION = 0x20;
// The second button (Nein) is the default instead of the first, for questions whose
// first answer is the risky one.
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// ---- window styles, messages, metrics -------------------------------------------
constexpr unsigned WS_VSCROLL = 0x00200000;
constexpr unsigned WS_HSCROLL = 0x00100000;
constexpr unsigned WS_MAXIMIZE = 0x01000000;
constexpr unsigned WM_SIZE = 0x0005;
constexpr unsigned WM_FONTCHANGE = 0x001D;
constexpr unsigned WM_KEYDOWN = 0x0100;
constexpr unsigned WM_CHAR = 0x0102;
constexpr unsigned WM_MOUSEMOVE = 0x0200;
constexpr unsigned WM_LBUTTONDOWN = 0x0201;
constexpr unsigned WM_LBUTTONUP = 0x0202;
constexpr unsigned MK_LBUTTON = 0x0001;
constexpr int SM_CXSCREEN = 0;
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int TRANSPARENT = 1;
constexpr unsigned ETO_CLIPPED = 0x0004;
constexpr unsigned MF_ENABLED = 0x0000;
constexpr unsigned MF_GRAYED = 0x0001;

// ---- edit-control messages (SendDlgItemMessage) ----------------------------------
constexpr unsigned EM_LIMITTEXT = 0x0415;
constexpr unsigned EM_SETPASSWORDCHAR = 0x041C;
constexpr unsigned EM_GETLINECOUNT = 0x040A;
constexpr unsigned EM_LINEINDEX = 0x040B;
constexpr unsigned EM_LINELENGTH = 0x0411;
constexpr unsigned EM_SETREADONLY = 0x041F;

class TWindow;
class TDialog;
class TMDIWindow;
class TScroller;
class Menu;
using HMENU = Menu*;

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// A window message as the handlers see it: the key's virtual-key code for
// WM_KEYDOWN; the typed character (a Windows-1252 byte) for WM_CHAR; the client
// position for WM_LBUTTONDOWN, WM_MOUSEMOVE and WM_LBUTTONUP (full int range, no
// 16-bit cut), with MK_LBUTTON in wParam while the left button is held; the client
// area's new width and height for WM_SIZE. WM_FONTCHANGE: the window's font has
// changed (the desktop's font). time: when it happened, in milliseconds of a clock
// that only goes forward (0: not known).
struct Message {
    unsigned wParam = 0;
    int x = 0;
    int y = 0;
    unsigned long time = 0;
};

// ---- device context ----------------------------------------------------------------
// Coordinates are list coordinates: the window's scroll origin is already applied.
class DC {
  public:
    virtual ~DC() = default;
    virtual void SetBkMode(int mode) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    // Draws text (Windows-1252) top-aligned at x, y; with ETO_CLIPPED cut to clip.
    virtual void ExtTextOut(int x, int y, unsigned options, const Rect* clip,
                            std::string_view text) = 0;
    virtual void InvertRect(const Rect& r) = 0;
};

// The window's font as text drawn with ExtTextOut needs it: the height of a line,
// accents and descenders whole, and the width of an average character.
struct TextMetrics {
    int tmHeight = 0;
    int tmAveCharWidth = 0;
};

// The mouse pointer's shape over a window.
enum class Cursor { Arrow, SizeWE };

struct PaintInfo {
    Rect rcPaint;  // the area to repaint, in list coordinates
};

// ---- windows -------------------------------------------------------------------
class TWindow {
  public:
    struct Attributes {
        unsigned Style = 0;
        int X = 0, Y = 0, W = 0, H = 0;
    } Attr;
    TWindow* Parent = nullptr;
    std::unique_ptr<TScroller> Scroller;

    TWindow(TWindow* parent, std::string_view title);  // the title is copied
    virtual ~TWindow();
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    void SetCaption(std::string_view title);
    Text caption() const;
    virtual void SetupWindow() {}
    virtual void Paint(DC& dc, PaintInfo& ps);
    virtual bool CanClose() { return true; }
    // Files dragged onto the window (UTF-8 paths): whether it takes them, and taking
    // them. Only the frame's screen element asks; DropFiles runs once the drop is over,
    // so that the desktop is not kept waiting while it asks the user anything.
    virtual bool acceptsFiles(const std::vector<std::string>&) { return false; }
    virtual void DropFiles(const std::vector<std::string>&) {}
    // Closes the window once CanClose agrees (for the frame: asks every child first).
    void CloseWindow();
    // Invalidates the whole client area, with or without erasing the background.
    void InvalidateRect(bool erase);
    int GetScrollPos(int bar) const;
    // The client area in pixels, from (0, 0); empty before the window is made.
    Rect GetClientRect() const;
    // The metrics of the font the window paints in: the desktop's.
    TextMetrics GetTextMetrics() const;
    // Places a child window (a label) in its parent's client area, in list coordinates.
    void MoveWindow(int x, int y, int w, int h);
    // The pointer's shape while it is over the window.
    void SetCursor(Cursor c);

    // The handler table of the window: commands by id, messages by message id.
    void onCommand(int id, std::function<void()> handler);
    void onMessage(unsigned msg, std::function<void(const Message&)> handler);
    // Routes a command: this window, then its parents; the first handler takes it.
    bool routeCommand(int id);
    bool dispatchMessage(unsigned msg, const Message& m);

    QWidget* widget() const;  // the screen element, nullptr before MakeWindow

    // A field above the window's rows into which the person types a text that filters
    // them; asked for before the window is made. placeholder (UTF-8) shows while it is
    // empty; it takes at most limit characters that Windows-1252 holds; changed gets
    // its text after every change the person makes. Escape empties it (and tells
    // changed), or, when it is empty, hands the keyboard back to the rows, as Return
    // and Down do.
    void SetFilterField(std::string_view placeholder, int limit,
                        std::function<void(const Text&)> changed);
    // Puts a text into the field without telling changed.
    void SetFilterText(std::string_view text);
    Text FilterText() const;
    // Gives the field the keyboard, its text selected.
    void FocusFilterField();
    // A greyed field takes no input.
    void EnableFilterField(bool enabled);

    // Runs whenever the program has done what the person asked and waits for the next
    // thing: a window brings up to date what it shows beside its rows. It runs often,
    // so it costs next to nothing while nothing has changed. The frame's runs its
    // children's.
    virtual void IdleAction() {}

    // What a screen reader is told of a window that shows rows of text: their number,
    // the texts of row k (one per column, Windows-1252) and the current row (-1: none).
    // The column names are the texts of the window's labels.
    virtual long accessibleRowCount() { return 0; }
    virtual std::vector<Text> accessibleRow(long) { return {}; }
    virtual long accessibleCurrentRow() { return -1; }

    struct Impl;

  protected:
    std::unique_ptr<Impl> d;
    friend struct WindowAccess;  // the layer's own code reaches every window's state
};

class TMDIWindow : public TWindow {
  public:
    TMDIWindow(std::string_view title, std::unique_ptr<Menu> menu);
    ~TMDIWindow() override;
    HMENU menu() const;
    std::vector<TWindow*> children() const;
    bool CanClose() override;  // asks every child window
    void IdleAction() override;

    // The status bar at the foot of the frame. Its fields sit at its right end, left to
    // right, each with its text (Windows-1252); a field with an empty text is hidden.
    void SetStatusFields(const std::vector<Text>& texts);
    std::vector<Text> StatusFields() const;
    // A passing message at its left end, beside the fields: shown for milliseconds, or
    // until the next message or ClearStatusMessage when 0.
    void ShowStatusMessage(std::string_view text, int milliseconds = 0);
    void ClearStatusMessage();
    Text StatusMessage() const;  // empty once it has gone
};
// A passing message on the main window's status bar (nothing while there is none).
void ShowStatusMessage(std::string_view text, int milliseconds = 0);
void ClearStatusMessage();

class TStatic : public TWindow {
  public:
    TStatic(TWindow* parent, int id, std::string_view text, int x, int y, int w, int h,
            int textLen);
    // A column header's mark at its right end: the list is sorted by this column,
    // smallest key at the top (Up) or largest (Down).
    enum class SortMark { None, Up, Down };
    void SetSortMark(SortMark mark);
    SortMark sortMark() const;
};

class TScroller {
  public:
    TScroller(TWindow* window, int xUnit, int yUnit, long xRange, long yRange);
    // The vertical position stops at YLast(), the horizontal one at the range.
    void SetRange(long xRange, long yRange);
    void ScrollBy(long dx, long dy);  // whole units
    void ScrollTo(long x, long y);
    // The last vertical position: the one at which the range's last unit is the last
    // whole one the window shows below its fixed band; the range itself while the
    // window is not on the screen.
    long YLast() const;
    int XUnit, YUnit;
    long XPos = 0, YPos = 0, XRange = 0, YRange = 0;
    int YBand = 0;  // pixels at the top of the client area over which nothing scrolls
    TWindow* Window;
};

// ---- dialogs ---------------------------------------------------------------------
class TDialog : public TWindow {
  public:
    TDialog(TWindow* parent, std::string_view resourceName);  // template looked up ignoring case
    ~TDialog() override;
    const std::string& resourceName() const;
    bool valid() const;  // false when no template of that name exists

    void SetupWindow() override {}  // the inherited set-up: nothing beyond the controls
    virtual void Ok() { EndDlg(1); }
    virtual void Cancel() { EndDlg(2); }
    void EndDlg(int code);
    bool ended() const;
    int endCode() const;
    // Runs the dialog modally through the person (User) and yields its end code; a
    // dialog that cannot be made is reported and yields 2.
    int Execute();

    void SetDlgItemText(int id, std::string_view text);
    // Copies at most size - 1 characters and a NUL into buf; returns the count copied.
    int GetDlgItemText(int id, char* buf, int size) const;
    // Gives the control the keyboard.
    void FocusDlgItem(int id);
    // A disabled control is shown greyed and takes no input.
    void EnableDlgItem(int id, bool enable);
    void CheckDlgButton(int id, unsigned state);
    unsigned IsDlgButtonChecked(int id) const;
    // The display lines of a multi-line edit, each without its line break, all from one
    // layout of the field: as many as EM_GETLINECOUNT counts (an empty field has one,
    // empty). A single-line edit has its text as its one line.
    std::vector<Text> GetDlgItemLines(int id) const;
    // EM_LIMITTEXT (wParam: characters), EM_SETPASSWORDCHAR (wParam: character),
    // EM_GETLINECOUNT, EM_LINEINDEX (wParam: line), EM_LINELENGTH (wParam: char index),
    // EM_SETREADONLY (wParam: nonzero for read-only; the field then shows the dialog's
    // background, as a field that takes no input does).
    long SendDlgItemMessage(int id, unsigned msg, unsigned long wParam, long lParam);

    QWidget* control(int id) const;  // for the platform and the scripted person
};

// Open and Save are the catalogue's (*.lit); Import opens a table of books, Export
// saves one, with the ending of the name it is given.
enum class FileDialogKind { Open, Save, Import, Export };

// The file dialog: path holds the initial name or pattern and, after OK, the chosen
// full path exactly as chosen (paths on this platform are case-sensitive).
class TFileDialog {
  public:
    TFileDialog(TWindow* parent, FileDialogKind kind, std::string& path);
    int Execute();  // 1 OK, 2 Cancel

  private:
    TWindow* parent_;
    FileDialogKind kind_;
    std::string& path_;
};

// ---- menus and accelerators ---------------------------------------------------------
class Menu {
  public:
    explicit Menu(std::string_view resourceName);
    ~Menu();
    void enable(int id, unsigned flags);
    bool isEnabled(int id) const;
    bool contains(int id) const;
    // Item texts that the program changes while it runs (UTF-8, '&' marks the key).
    void setText(int id, std::string_view utf8);
    std::string text(int id) const;
    // A hidden item takes no room in its popup, and a separator next to it folds away.
    void show(int id, bool visible);
    bool isVisible(int id) const;
    void attach(TMDIWindow* frame);
    struct Impl;
    std::unique_ptr<Impl> d;
};
// nullptr when no menu has that name.
std::unique_ptr<Menu> LoadMenu(std::string_view name);
void EnableMenuItem(HMENU menu, int id, unsigned flags);
void SetMenuItemText(HMENU menu, int id, std::string_view utf8);
void ShowMenuItem(HMENU menu, int id, bool visible);
void DrawMenuBar(TWindow* frame);
// Redraws the menu bar that shows menu (counted even while it is not shown).
void DrawMenuBar(HMENU menu);

// ---- the application ---------------------------------------------------------------
class TApplication {
  public:
    explicit TApplication(std::string_view name);  // Init
    virtual ~TApplication();
    virtual void InitInstance();  // runs InitMainWindow, makes and shows the main window
    virtual void InitMainWindow() = 0;
    virtual void Done() {}
    int Run();  // the message loop until the main window has closed
    // Makes the screen element of a window and takes it: for a window whose parent is
    // the MDI frame an MDI child, which the frame then owns; after it has closed, it is
    // destroyed once control is back in the event loop. The window made, or nullptr
    // after reporting when it cannot be made (the window is released then).
    TWindow* MakeWindow(std::unique_ptr<TWindow> w);
    int ExecDialog(std::unique_ptr<TDialog> d);  // runs modally, yields the end code, releases it
    void LoadAccelerators(std::string_view name);
    // Sends a command as a menu item or accelerator would: to the active child, then
    // up to the frame; a grayed menu item's command is not sent.
    bool sendCommand(int id);
    std::unique_ptr<TMDIWindow> MainWindow;  // released with the application
    const std::string& name() const;

  private:
    // MakeWindow without taking the window: also the main window, which stays here.
    TWindow* makeWindow(TWindow* w);

    struct Impl;
    std::unique_ptr<Impl> d;
};
extern TApplication* Application;

int GetSystemMetrics(int index);

// The name of the program's desktop entry (without ".desktop"), so that the desktop
// puts its windows with its menu entry and icon.
void SetDesktopFileName(std::string_view id);

// ---- work too long for the event loop ------------------------------------------------
// Runs a piece of work on a thread of its own, so that the window it is done for keeps
// painting, scrolling and taking keys, and then hands what it made to the event loop.
// While it runs, the program shows the busy cursor and the status bar says what is
// being done. The work must not touch what the event loop may change meanwhile; the
// window refuses the commands that would.
class Background {
  public:
    Background();
    ~Background();  // waits for work that still runs; its done is not called then
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    // Runs work on its own thread and then done in the event loop; what (Windows-1252)
    // is the status bar's message meanwhile. False, and nothing runs, while other work runs
    // or no thread can be had.
    bool start(std::function<void()> work, std::function<void()> done, std::string_view what);
    bool running() const;
    // Waits for the work that runs and calls its done at once; nothing when none runs.
    void finish();

    struct Impl;

  private:
    std::unique_ptr<Impl> d;
};

// ---- the person: every modal question goes through here ---------------------------
class User {
  public:
    virtual ~User() = default;
    virtual int messageBox(TWindow* owner, std::string_view text, std::string_view caption,
                           unsigned style) = 0;
    // The dialog's controls exist and its SetupWindow has run; returns when it ended.
    virtual int runDialog(TDialog& dlg) = 0;
    virtual bool fileDialog(TWindow* owner, FileDialogKind kind, std::string& path) = 0;
    // The printer dialog: printer and paper, starting from choice; true on OK.
    virtual bool printerDialog(TWindow* owner, PrinterChoice& choice) = 0;
    // Shows the pages of a report: report prints them on defaultPrinter(), which is the
    // view's pages while it runs, as often as the view needs them.
    virtual void printPreview(TWindow* owner, const std::function<void()>& report) = 0;
};
User& user();
// Puts a person in place (nullptr: the Qt one) and returns the one there before.
User* setUser(User* u);
// Lets the person choose printer and paper for the rest of the run; false on cancel.
bool PrinterSetupDialog(TWindow* owner);
// Shows what report prints, on the chosen printer's pages, until the person closes it.
void PrintPreview(TWindow* owner, const std::function<void()>& report);
// An empty caption shows the system's default caption, "Fehler".
int MessageBox(TWindow* owner, std::string_view text, std::string_view caption, unsigned style);

// ---- settings of the program (not of a catalogue) -----------------------------------
// Kept for the user between runs. A list of texts by key; each text keeps its bytes.
std::vector<std::string> ReadSettingList(std::string_view key);
void WriteSettingList(std::string_view key, const std::vector<std::string>& values);

// ---- the clock -------------------------------------------------------------------
struct SystemDate {
    int year, month, day, dayOfWeek;
};
class Clock {
  public:
    virtual ~Clock() = default;
    virtual SystemDate today() = 0;
};
SystemDate GetSystemDate();
// Puts a clock in place (nullptr: the system clock) and returns the one there before.
Clock* setClock(Clock* c);

}  // namespace platform
