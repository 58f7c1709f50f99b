// SPDX-License-Identifier: GPL-3.0-or-later
// Menus by resource name: one QAction per item, found by command id. The actions
// exist as soon as the menu is loaded, so states can be set before the frame shows.

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "platform/impl.h"

namespace platform {

// An unknown resource name leaves the menu without popups or actions: later lookups by id find
// nothing, so enable does nothing and isEnabled is false.
Menu::Menu(std::string_view resourceName) : d(std::make_unique<Impl>()) {
    const resources::MenuTemplate* t = resources::findMenu(resourceName);
    if (t == nullptr) return;
    installAccessibility();
    for (const resources::Popup& p : t->popups) {
        auto popup = std::make_unique<QMenu>(fromUtf8(p.text));
        for (const resources::MenuItem& item : p.items) {
            // An id of 0 marks a separator; it gets no entry in actions, so no id reaches it.
            if (item.id == 0) {
                popup->addSeparator();
                continue;
            }
            QAction* a = popup->addAction(fromUtf8(item.text));
            markMenuItem(a);
            // Copied because the handler runs long after the loop's item has gone out of scope.
            const int id = item.id;
            QObject::connect(a, &QAction::triggered, a, [id] {
                if (Application != nullptr) Application->sendCommand(id);
            });
            // If an id occurs twice, the later item replaces the earlier one here: both still send
            // the command, but enable, setText and show reach only the later.
            d->actions[id] = a;
        }
        d->popups.push_back(std::move(popup));
    }
}

// Defaulted here because platform.h only declares Impl, and unique_ptr needs the complete type to
// delete it.
Menu::~Menu() = default;

void Menu::enable(int id, unsigned flags) {
    auto it = d->actions.find(id);
    // Only the MF_GRAYED bit counts: 0x0000 enables the item, 0x0001 greys it, and other bits
    // change nothing.
    if (it != d->actions.end()) it->second->setEnabled((flags & MF_GRAYED) == 0);
}

bool Menu::isEnabled(int id) const {
    auto it = d->actions.find(id);
    return it != d->actions.end() && it->second->isEnabled();
}

bool Menu::contains(int id) const {
    return d->actions.count(id) != 0;
}

void showShortcut(Menu& menu, int id, const QKeySequence& key) {
    auto it = menu.d->actions.find(id);
    if (it == menu.d->actions.end()) return;
    it->second->setShortcut(key);
    // Only while the popup itself has the keyboard: everywhere else the accelerator
    // takes the key, and two shortcuts for one key would cancel each other out.
    it->second->setShortcutContext(Qt::WidgetShortcut);
}

void Menu::setText(int id, std::string_view utf8) {
    auto it = d->actions.find(id);
    if (it != d->actions.end())
        it->second->setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string Menu::text(int id) const {
    auto it = d->actions.find(id);
    // An unknown id gives the same empty string as an item without text; contains tells them
    // apart.
    return it != d->actions.end() ? it->second->text().toStdString() : std::string();
}

void Menu::show(int id, bool visible) {
    auto it = d->actions.find(id);
    if (it != d->actions.end()) it->second->setVisible(visible);
}

bool Menu::isVisible(int id) const {
    auto it = d->actions.find(id);
    return it != d->actions.end() && it->second->isVisible();
}

// makeFrame stores the frame's widget before it calls this; without a QMainWindow there, nothing
// is attached.
void Menu::attach(TMDIWindow* frame) {
    auto* main = qobject_cast<QMainWindow*>(frame->widget());
    if (main == nullptr) return;
    d->bar = main->menuBar();
    // QMenuBar::addMenu does not take ownership, so the popups still belong to d->popups.
    for (const auto& p : d->popups) d->bar->addMenu(p.get());
}

std::unique_ptr<Menu> LoadMenu(std::string_view name) {
    // Checked first because the constructor does not report a missing template.
    if (resources::findMenu(name) == nullptr) return nullptr;
    return std::make_unique<Menu>(name);
}

void EnableMenuItem(HMENU menu, int id, unsigned flags) {
    if (menu != nullptr) menu->enable(id, flags);
}

void SetMenuItemText(HMENU menu, int id, std::string_view utf8) {
    if (menu != nullptr) menu->setText(id, utf8);
}

void ShowMenuItem(HMENU menu, int id, bool visible) {
    if (menu != nullptr) menu->show(id, visible);
}

void DrawMenuBar(TWindow* frame) {
    auto* f = dynamic_cast<TMDIWindow*>(frame);
    if (f != nullptr) DrawMenuBar(f->menu());
}

void DrawMenuBar(HMENU menu) {
    if (menu == nullptr) return;
    Menu::Impl& m = *menu->d;
    ++m.redraws;
    // update() only schedules a repaint, so several calls in a row can end in a single one.
    if (m.bar) m.bar->update();
}

}  // namespace platform
