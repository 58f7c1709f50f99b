// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue window as a desktop shows it: whole glyphs in every row, the desktop's
// colours, what a screen reader reads; and the command line.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/names.h"
#include "tests/ui/program.h"
#include "ui/commandline.h"
#include "ui/litapp.h"

using namespace ids;
using namespace platform;

namespace uitest {
namespace {

// ---- what the rows look like -------------------------------------------------------

// The window as it shows now, and its rows: which pixels of a row's title cell carry
// ink (differ from the cell's background).
class Screen {
  public:
    explicit Screen(ui::tShowWindow& w) : w_(w) {
        auto* view = qobject_cast<QAbstractScrollArea*>(w.widget());
        view->viewport()->repaint();
        image_ = w.widget()->grab().toImage();
        origin_ = view->viewport()->mapTo(view, QPoint(0, 0));
    }
    QColor at(int x, int y) const { return image_.pixelColor(origin_ + QPoint(x, y)); }
    // The background of visible row r (0: the first one below the header band).
    QColor background(int r) const { return at(w_.Bildschirmdrittel_1 - 4, top(r) + 10); }
    int top(int r) const { return w_.headerHeight() + w_.rowHeight() * r; }
    int height() const { return w_.rowHeight(); }
    // Per pixel row of visible row r (from its top): whether the title cell has ink.
    // Ink is a pixel at least half-way from the background to the text's colour.
    std::vector<std::vector<bool>> ink(int r) const {
        const QColor bg = background(r);
        auto distance = [&bg](const QColor& c) {
            return std::abs(c.red() - bg.red()) + std::abs(c.green() - bg.green()) +
                   std::abs(c.blue() - bg.blue());
        };
        int full = 1;
        for (int dy = 0; dy < height(); ++dy)
            for (int x = 2; x < w_.Bildschirmdrittel_1 - 1; ++x)
                full = std::max(full, distance(at(x, top(r) + dy)));
        std::vector<std::vector<bool>> mask(static_cast<std::size_t>(height()));
        for (int dy = 0; dy < height(); ++dy)
            for (int x = 2; x < w_.Bildschirmdrittel_1 - 1; ++x)
                mask[dy].push_back(2 * distance(at(x, top(r) + dy)) >= full);
        return mask;
    }
    static bool any(const std::vector<bool>& row) {
        return std::find(row.begin(), row.end(), true) != row.end();
    }
    // Whether a pixel of exactly this colour is in the title cell of visible row r.
    bool shows(int r, const QColor& c) const {
        for (int dy = 1; dy < height(); ++dy)
            for (int x = 2; x < w_.Bildschirmdrittel_1 - 1; ++x)
                if (at(x, top(r) + dy) == c) return true;
        return false;
    }

  private:
    ui::tShowWindow& w_;
    QImage image_;
    QPoint origin_;
};

const char umlauts[] = "\xC4\xD6\xDC gjpq";  // "ÄÖÜ gjpq" in Windows-1252

struct GlyphCase {
    const char* name;
    long scrolled;   // rows scrolled off the top
    bool current;    // the first visible row is the current record
    int fontPixels;  // the application's font; 0: the default
};

class Glyphs : public Program, public ::testing::WithParamInterface<GlyphCase> {
  protected:
    void TearDown() override {
        Program::TearDown();
        QApplication::setFont(saved);
    }
    QFont saved = QApplication::font();
};

TEST_P(Glyphs, CapitalUmlautsAndDescendersAreWholeInTheFirstVisibleRow) {
    const GlyphCase& k = GetParam();
    if (k.fontPixels > 0) {
        QFont f = QApplication::font();
        f.setPixelSize(k.fontPixels);
        QApplication::setFont(f);
    }
    // Rows 0, 1 and 3 show the umlauts; row 2 a capital A for the cap height.
    openCatalogue(catalogue("u.lit", "",
                            {book(umlauts, "N"), book(umlauts, "N"), book("A", "N"),
                             book(umlauts, "N"), book(umlauts, "N"), book(umlauts, "N")}),
                  "");
    ASSERT_NE(window(), nullptr);
    showRows(5);  // one of the six books scrolls off the top
    window()->Scroller->ScrollTo(0, k.scrolled);
    model::plitrec erste = shown().anfang;
    for (long i = 0; i < k.scrolled; ++i) erste = erste->next;
    shown().flag.pAktiver_Datensatz = k.current ? erste : shown().ende;

    const Screen screen(*window());
    const auto first = screen.ink(0);
    const auto lower = screen.ink(3 - static_cast<int>(k.scrolled) + 1);  // an umlaut row
    const auto capital = screen.ink(2 - static_cast<int>(k.scrolled));
    const int rowHeight = window()->rowHeight();
    int capTop = 0;
    while (capTop < rowHeight && !Screen::any(capital[capTop])) ++capTop;
    ASSERT_LT(capTop, rowHeight) << "no capital A drawn";

    // Nothing of a glyph sits on a row's top pixel, where the header band's rule runs
    // above the first visible row.
    EXPECT_FALSE(Screen::any(lower[0])) << "glyph ink on the top pixel of a row";
    // The first visible row shows the same glyphs as a row further down...
    for (int dy = 1; dy < rowHeight; ++dy) EXPECT_EQ(first[dy], lower[dy]) << "pixel row " << dy;
    // ...with the dots above the capitals' height.
    bool dots = false;
    for (int dy = 1; dy < capTop; ++dy) dots = dots || Screen::any(first[dy]);
    EXPECT_TRUE(dots) << "no ink above the cap height " << capTop;

    // The rows and the header labels are in the desktop's font, at its size: the rows
    // and the header band grow with it instead, and the labels show their text whole.
    const QFont desktop = QApplication::font();
    EXPECT_GE(rowHeight, QFontMetrics(desktop).height());
    EXPECT_GE(window()->headerHeight(), QFontMetrics(desktop).height());
    const int capHeight = static_cast<int>(QFontMetrics(desktop).capHeight());
    int capBottom = capTop;
    while (capBottom < rowHeight && Screen::any(capital[capBottom])) ++capBottom;
    EXPECT_NEAR(capBottom - capTop, capHeight, 1) << "the capital A is drawn smaller";
    for (QLabel* l : window()->widget()->findChildren<QLabel*>()) {
        EXPECT_EQ(l->font().pixelSize(), desktop.pixelSize()) << l->text().toStdString();
        EXPECT_EQ(l->font().pointSize(), desktop.pointSize()) << l->text().toStdString();
        EXPECT_LE(QFontMetrics(l->font()).height(), l->height()) << l->text().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Glyphs,
                         ::testing::Values(GlyphCase{"AtTheTop", 0, false, 0},
                                           GlyphCase{"ScrolledByOne", 1, false, 0},
                                           GlyphCase{"CurrentAtTheTop", 0, true, 0},
                                           GlyphCase{"CurrentScrolled", 1, true, 0},
                                           GlyphCase{"LargeDesktopFont", 0, false, 22},
                                           GlyphCase{"LargeDesktopFontCurrent", 1, true, 22}),
                         [](const ::testing::TestParamInfo<GlyphCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(Program, TheListPaintsInTheDesktopsColoursWithTheCurrentRowInverted) {
    const QPalette saved = QApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Base, QColor(0x20, 0x22, 0x26));
    dark.setColor(QPalette::Text, QColor(0xE6, 0xE6, 0xE0));
    dark.setColor(QPalette::Highlight, QColor(0x3D, 0x6F, 0xB8));
    dark.setColor(QPalette::HighlightedText, QColor(0xFF, 0xF4, 0xC0));
    QApplication::setPalette(dark);
    openCatalogue(catalogue("d.lit", "",
                            {book("\xDC"
                                  "ber Ill",
                                  "M\xFCller"),
                             book("\xC4rger Ill", "J\xE4ger"), book("\xD6l Ill", "\xD6zdemir")}),
                  "");
    ASSERT_NE(window(), nullptr);
    shown().flag.pAktiver_Datensatz = shown().anfang->next;  // the second row
    const Screen screen(*window());
    QApplication::setPalette(saved);

    for (int r : {0, 2}) {
        EXPECT_EQ(screen.background(r), dark.color(QPalette::Base)) << "row " << r;
        EXPECT_TRUE(screen.shows(r, dark.color(QPalette::Text))) << "row " << r;
    }
    EXPECT_EQ(screen.background(1), dark.color(QPalette::Highlight));
    EXPECT_TRUE(screen.shows(1, dark.color(QPalette::HighlightedText)));
    EXPECT_FALSE(screen.shows(1, dark.color(QPalette::Text)));
}

// ---- what a screen reader reads -------------------------------------------------------

TEST_F(Program, AScreenReaderReadsTheRowsAndTheCurrentOne) {
    openCatalogue(
        catalogue("a.lit", "",
                  {book("Der Prozess", "Kafka", "Fischer"), book("Mannheim", "M\xFCller", "Reclam"),
                   book("Faust", "Goethe", "Insel")}),
        "");
    ASSERT_NE(window(), nullptr);
    QWidget* view = window()->widget();
    QApplication::setActiveWindow(frame().widget());
    view->setFocus();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 3);
    QAccessibleInterface* second = list->child(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->role(), QAccessible::ListItem);
    EXPECT_EQ(second->text(QAccessible::Name), QString::fromUtf8("Mannheim, Müller, Reclam"));
    EXPECT_EQ(second->text(QAccessible::Description),
              QString::fromUtf8("Titel: Mannheim; Name: Müller; Verlag: Reclam"));
    EXPECT_EQ(list->indexOfChild(second), 1);
    EXPECT_TRUE(list->child(0)->state().selected);
    EXPECT_FALSE(second->state().selected);

    // Down moves the current record, and the tree with it.
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_TRUE(second->state().selected);
    EXPECT_EQ(list->focusChild(), second);
    EXPECT_FALSE(list->child(0)->state().selected);
}

// The menu's items are heard by name, without the blanks and the key that their texts
// show; the key is told as the item's own.
struct MenuItemCase {
    const char* what;
    const char* popup;  // the title in the menu bar
    const char* text;   // as the item shows it
    const char* name;   // as a screen reader says it
    const char* key;
};

class MenuItems : public Program, public ::testing::WithParamInterface<MenuItemCase> {};

TEST_P(MenuItems, AreNamedWithoutTheirPaddingAndTellTheirKey) {
    const MenuItemCase& k = GetParam();
    auto* main = qobject_cast<QMainWindow*>(frame().widget());
    ASSERT_NE(main, nullptr);
    QMenu* popup = nullptr;
    for (QAction* a : main->menuBar()->actions())
        if (a->text() == QString::fromUtf8(k.popup)) popup = a->menu();
    ASSERT_NE(popup, nullptr) << k.popup;
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(popup);
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> items = popup->actions();
    const auto at = std::find_if(items.begin(), items.end(), [&k](QAction* a) {
        return a->text() == QString::fromUtf8(k.text);
    });
    ASSERT_NE(at, items.end()) << k.text;
    QAccessibleInterface* item = menu->child(static_cast<int>(at - items.begin()));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->role(), QAccessible::MenuItem);
    EXPECT_EQ(item->object(), *at);
    EXPECT_EQ(item->text(QAccessible::Name).toStdString(), k.name);
    EXPECT_EQ(item->text(QAccessible::Accelerator).toStdString(), k.key);
    EXPECT_EQ(menu->indexOfChild(item), at - items.begin());
    EXPECT_EQ(item->parent(), menu);
    // Pressing it, as a reader's user does, chooses the command.
    QAccessibleActionInterface* act = item->actionInterface();
    ASSERT_NE(act, nullptr);
    EXPECT_EQ(act->actionNames().contains(QAccessibleActionInterface::pressAction()),
              (*at)->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuItems,
    ::testing::Values(
        MenuItemCase{"Create", "D&atensatz", "&Anlegen        F5", "Anlegen", "F5"},
        MenuItemCase{"Change", "D&atensatz", "&Ändern          F6", "Ändern", "F6"},
        MenuItemCase{"Delete", "D&atensatz", "&Löschen", "Löschen", "Alt+L"},
        MenuItemCase{"SearchWithTheNewKey", "D&atensatz", "&Suche", "Suche", "Ctrl+F"},
        // The key in its text is the one it has always had; the new one is shown beside it.
        MenuItemCase{"Exit", "&Datei", "&Beenden  ALT+F4", "Beenden", "Alt+F4"},
        MenuItemCase{"Save", "&Datei", "&Speichern", "Speichern", "Ctrl+S"},
        MenuItemCase{"Info", "&Extras", "&Info", "Info", "Alt+I"}),
    testnames::by(&MenuItemCase::what));

TEST_F(Program, PressingAMenuItemThroughTheScreenReaderChoosesItsCommand) {
    auto* main = qobject_cast<QMainWindow*>(frame().widget());
    ASSERT_NE(main, nullptr);
    QMenu* extras = nullptr;
    for (QAction* a : main->menuBar()->actions())
        if (a->text() == QStringLiteral("&Extras")) extras = a->menu();
    ASSERT_NE(extras, nullptr);
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(extras);
    QAccessibleInterface* info = nullptr;
    for (int i = 0; i < menu->childCount(); ++i)
        if (menu->child(i)->text(QAccessible::Name) == QStringLiteral("Info"))
            info = menu->child(i);
    ASSERT_NE(info, nullptr);
    person.expectDialog("Information").press(id_Ok);
    info->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// ---- the command line --------------------------------------------------------------------

struct ArgsCase {
    const char* name;
    std::vector<std::string> args;  // after the program's name
    ui::CommandLine::Action action;
    std::string file;  // relative to the current folder; "" for none
};

class Args : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(Args, AreReadAsHelpVersionOrTheCatalogueToOpen) {
    const ArgsCase& k = GetParam();
    std::vector<std::string> strings{"quillora"};
    strings.insert(strings.end(), k.args.begin(), k.args.end());
    std::vector<char*> argv;
    for (std::string& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    const ui::CommandLine cl = ui::parseCommandLine(static_cast<int>(strings.size()), argv.data());
    EXPECT_EQ(cl.action, k.action) << cl.error;
    const std::string expected =
        k.file.empty()
            ? ""
            : (k.file[0] == '/' ? k.file : (std::filesystem::current_path() / k.file).string());
    EXPECT_EQ(cl.file, expected);
    if (k.action == ui::CommandLine::Error) {
        EXPECT_FALSE(cl.error.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Args,
    ::testing::Values(
        ArgsCase{"Nothing", {}, ui::CommandLine::Run, ""},
        ArgsCase{"AbsoluteFile",
                 {"/home/leser/B\xC3\xBC"
                  "cher.lit"},
                 ui::CommandLine::Run,
                 "/home/leser/B\xC3\xBC"
                 "cher.lit"},
        ArgsCase{
            "RelativeFileBecomesAbsolute", {"alt/ALT.LIT"}, ui::CommandLine::Run, "alt/ALT.LIT"},
        ArgsCase{"NotUtf8KeepsItsBytes",
                 {"/tmp/B\xFC"
                  "cher.lit"},
                 ui::CommandLine::Run,
                 "/tmp/B\xFC"
                 "cher.lit"},
        ArgsCase{"SeveralFilesOpenTheFirst", {"/a.lit", "/b.lit"}, ui::CommandLine::Run, "/a.lit"},
        ArgsCase{"DashDashBeforeADashName", {"--", "-x.lit"}, ui::CommandLine::Run, "-x.lit"},
        ArgsCase{"Help", {"--help"}, ui::CommandLine::Help, ""},
        ArgsCase{"ShortHelpWinsOverAFile", {"a.lit", "-h"}, ui::CommandLine::Help, ""},
        ArgsCase{"Version", {"--version"}, ui::CommandLine::Version, ""},
        ArgsCase{"UnknownOption", {"--bunt"}, ui::CommandLine::Error, ""}),
    [](const ::testing::TestParamInfo<ArgsCase>& i) { return std::string(i.param.name); });

TEST(HelpText, IsGermanAndSaysThatOnlyTheFirstFileOpens) {
    const std::string help = ui::helpText;
    EXPECT_NE(help.find("Aufruf: quillora [OPTION] [DATEI]"), std::string::npos);
    EXPECT_NE(help.find("nur\ndie erste geöffnet"), std::string::npos);
}

// The version names the licence, as free programs do, below the line it always had.
TEST(VersionText, NamesTheLicence) {
    const std::string version = ui::versionText;
    EXPECT_EQ(version.rfind("Quillora, Version 1.0\n", 0), 0u);
    EXPECT_NE(version.find("GNU GPL Version 3 oder neuer"), std::string::npos);
}

TEST_F(Program, AFileFromTheCommandLineOpensAsOpenDoes) {
    const std::string pfad =
        catalogue("ALT.LIT", "geheim", {book("Der Prozess", "Kafka", "", "31.12.99")});
    person.expectDialog("Zugangsprüfung")
        .type(id_Passwort, "geheim")
        .press(id_Ok)
        .expectMessage("Es wurden Datensätze mit überschrittenem Abgebedatum gefunden - anzeigen?",
                       "Achtung", MB_YESNO)
        .answer(IDYES);
    app->openFile(pfad);
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->caption(), pfad);
    EXPECT_TRUE(shown().flag.suche_ein);
    EXPECT_TRUE(shown().flag.filesavedas);
    EXPECT_FALSE(enabled(cm_MDIFileOpen));
    EXPECT_TRUE(enabled(cm_alle_anzeigen));
}

TEST_F(Program, AMissingFileFromTheCommandLineLeavesTheEmptyFrame) {
    person.expectMessage("File not found", "FEHLER", MB_OK);
    app->openFile(dir.file("fehlt.lit"));
    EXPECT_EQ(window(), nullptr);
    EXPECT_TRUE(enabled(cm_MDIFileOpen));
    EXPECT_FALSE(enabled(cm_save));
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

// The desktop puts a window with its menu entry by the desktop file name; the
// installed entry and AppStream file must carry the same name.
TEST_F(Program, TheWindowsBelongToTheInstalledDesktopEntry) {
    EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), ui::desktopId);
    const std::filesystem::path desktop = std::filesystem::path(QUILLORA_SOURCE_DIR) / "desktop";
    std::ifstream entry(desktop / (std::string(ui::desktopId) + ".desktop"));
    ASSERT_TRUE(entry) << "no desktop entry named " << ui::desktopId;
    const std::string text((std::istreambuf_iterator<char>(entry)), {});
    EXPECT_NE(text.find("\nIcon=" + std::string(ui::desktopId) + "\n"), std::string::npos);
    EXPECT_NE(text.find("\nExec=quillora %f\n"), std::string::npos);
    std::ifstream meta(desktop / (std::string(ui::desktopId) + ".metainfo.xml"));
    const std::string xml((std::istreambuf_iterator<char>(meta)), {});
    EXPECT_NE(xml.find("<id>" + std::string(ui::desktopId) + "</id>"), std::string::npos);
}

}  // namespace
}  // namespace uitest
