// SPDX-License-Identifier: GPL-3.0-or-later
// The keys of today's desktops beside the old ones: each sends its command, is greyed
// with it, and is shown beside its menu item; closing a catalogue from the keyboard.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "tests/names.h"
#include "tests/ui/program.h"

using namespace ids;
using namespace platform;

namespace uitest {
namespace {

class Keys : public Program {
  protected:
    // Types a key at the frame, as a person does with the catalogue window in front.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QWidget* main = frame().widget();
        QApplication::setActiveWindow(main);
        QWidget* to = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : main;
        QTest::keyClick(to, key, modifiers);
    }
    void openOneBook() {
        openCatalogue(catalogue("k.lit", "", {book("Faust", "Goethe")}), "");
        ASSERT_NE(window(), nullptr);
    }
    // The menu item with this text.
    QAction* item(const QString& text) {
        auto* main = qobject_cast<QMainWindow*>(frame().widget());
        for (QAction* popup : main->menuBar()->actions())
            for (QAction* a : popup->menu()->actions())
                if (a->text() == text) return a;
        return nullptr;
    }
};

struct KeyCase {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int command;
    bool catalogueOpen;
    bool sent;  // false: the command is greyed in that situation, and so is its key
};

class StandardKeys : public Keys, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(StandardKeys, SendTheirCommandUnlessItIsGreyed) {
    const KeyCase& c = GetParam();
    if (c.catalogueOpen) openOneBook();
    int sent = 0;
    // Whoever would take the command counts it instead.
    frame().onCommand(c.command, [&] { ++sent; });
    if (window() != nullptr) window()->onCommand(c.command, [&] { ++sent; });
    press(c.key, c.modifiers);
    EXPECT_EQ(sent, c.sent ? 1 : 0);
}

constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;

INSTANTIATE_TEST_SUITE_P(
    Cases, StandardKeys,
    ::testing::Values(
        KeyCase{"CtrlNNew", Qt::Key_N, ctrl, cm_MDIFileNew, false, true},
        KeyCase{"CtrlNGreyedWhileOpen", Qt::Key_N, ctrl, cm_MDIFileNew, true, false},
        KeyCase{"CtrlOOpen", Qt::Key_O, ctrl, cm_MDIFileOpen, false, true},
        KeyCase{"CtrlOGreyedWhileOpen", Qt::Key_O, ctrl, cm_MDIFileOpen, true, false},
        KeyCase{"CtrlWClose", Qt::Key_W, ctrl, cm_schliessen, true, true},
        KeyCase{"CtrlWGreyedWithoutCatalogue", Qt::Key_W, ctrl, cm_schliessen, false, false},
        KeyCase{"CtrlF4Close", Qt::Key_F4, ctrl, cm_schliessen, true, true},
        KeyCase{"CtrlSSave", Qt::Key_S, ctrl, cm_save, true, true},
        KeyCase{"CtrlSGreyedWithoutCatalogue", Qt::Key_S, ctrl, cm_save, false, false},
        KeyCase{"CtrlShiftSSaveAs", Qt::Key_S, ctrl | Qt::ShiftModifier, cm_FileSaveAs, true, true},
        KeyCase{"CtrlPPrint", Qt::Key_P, ctrl, cm_drucken, true, true},
        KeyCase{"CtrlPGreyedWithoutCatalogue", Qt::Key_P, ctrl, cm_drucken, false, false},
        KeyCase{"CtrlFSearch", Qt::Key_F, ctrl, cm_suchen, true, true},
        KeyCase{"CtrlFGreyedWithoutCatalogue", Qt::Key_F, ctrl, cm_suchen, false, false},
        KeyCase{"CtrlKFilter", Qt::Key_K, ctrl, cm_filtern, true, true},
        KeyCase{"CtrlKGreyedWithoutCatalogue", Qt::Key_K, ctrl, cm_filtern, false, false},
        KeyCase{"CtrlQQuit", Qt::Key_Q, ctrl, cm_beenden, false, true},
        KeyCase{"AltF4StillQuits", Qt::Key_F4, Qt::AltModifier, cm_beenden, true, true},
        KeyCase{"F5StillCreates", Qt::Key_F5, Qt::NoModifier, cm_datensatz_anlegen, true, true}),
    testnames::by(&KeyCase::what));

TEST_F(Keys, TheMenuShowsTheNewKeysBesideTheOldTexts) {
    const std::vector<std::pair<const char*, const char*>> want{
        {"Neu", "Ctrl+N"},
        {"&Öffnen", "Ctrl+O"},
        {"S&chließen", "Ctrl+W"},
        {"&Speichern", "Ctrl+S"},
        {"Speichern &unter", "Ctrl+Shift+S"},
        {"&Drucken", "Ctrl+P"},
        {"&Beenden  ALT+F4", "Ctrl+Q"},
        {"&Suche", "Ctrl+F"},
        {"&Filtern", "Ctrl+K"},
        {"&Rückgängig", "Ctrl+Z"},
        {"&Wiederholen", "Ctrl+Y"},
        // The old keys are in their texts already.
        {"&Anlegen        F5", ""},
        {"&Ändern          F6", ""},
    };
    for (const auto& [text, key] : want) {
        QAction* a = item(QString::fromUtf8(text));
        ASSERT_NE(a, nullptr) << text;
        EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText), key) << text;
    }
}

// Ctrl+F4 and Ctrl+W ask about unsaved changes as the close box does; Schließen is
// greyed once no catalogue is open.
TEST_F(Keys, ClosingFromTheKeyboardAsksAboutUnsavedChanges) {
    openOneBook();
    EXPECT_TRUE(enabled(cm_schliessen));
    person.expectDialog("Datensatz eingeben")
        .type(id_Titel, "Woyzeck")
        .type(id_Name, "Büchner")
        .press(id_Ok);
    command(cm_datensatz_anlegen);

    person.expectMessage("Änderungen abspeichern ?", "Beenden ? ", MB_YESNOCANCEL | MB_ICONQUESTION)
        .answer(IDCANCEL);
    press(Qt::Key_F4, ctrl);
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Faust", "Woyzeck"}));

    person.expectMessage("Änderungen abspeichern ?", "Beenden ? ", MB_YESNOCANCEL | MB_ICONQUESTION)
        .answer(IDNO);
    press(Qt::Key_W, ctrl);
    EXPECT_EQ(window(), nullptr);
    EXPECT_TRUE(titles().empty());
    EXPECT_FALSE(enabled(cm_schliessen));
    EXPECT_TRUE(enabled(cm_MDIFileOpen));
}

}  // namespace
}  // namespace uitest
