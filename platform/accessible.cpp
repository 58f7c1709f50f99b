// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader sees of a window that shows rows: a list whose items are the
// rows, each named by its texts (one per column) and described with the column
// names; the current row is selected and, while the list has the keyboard, focused.
// Moving the current row tells the screen reader, which then reads the new row.
//
// And the items of our menus, whose texts name their key after a run of blanks
// ("&Anlegen        F5"), laid out for the eye: a screen reader hears "Anlegen" and
// is told F5 as the item's key. And the radio groups of dialogs, heard as groups by
// their names.

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <map>

#include "platform/impl.h"
#include "platform/view.h"

namespace platform {

namespace {

class RowAccessible;

class ViewAccessible : public QAccessibleWidget {
  public:
    explicit ViewAccessible(View* v) : QAccessibleWidget(v, QAccessible::List) {}
    ~ViewAccessible() override {
        for (const auto& [row, id] : rows_) QAccessible::deleteAccessibleInterface(id);
    }

    TWindow* owner() const { return static_cast<View*>(widget())->owner; }
    View* view() const { return static_cast<View*>(widget()); }

    int childCount() const override {
        TWindow* w = owner();
        return w ? static_cast<int>(std::min<long>(w->accessibleRowCount(), INT_MAX)) : 0;
    }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override {
        TWindow* w = owner();
        if (w == nullptr || !view()->hasFocus()) return nullptr;
        const long current = w->accessibleCurrentRow();
        return current >= 0 ? child(static_cast<int>(current)) : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return view()->windowTitle();
        return QAccessibleWidget::text(t);
    }

    // The column names: the window's labels, left to right.
    QStringList columns() const {
        std::vector<QLabel*> labels;
        for (QLabel* l : view()->viewport()->findChildren<QLabel*>()) labels.push_back(l);
        std::sort(labels.begin(), labels.end(),
                  [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
        QStringList names;
        for (QLabel* l : labels) names << l->text().trimmed();
        return names;
    }
    // Row k in the viewport's coordinates; empty when it is scrolled out of sight.
    QRect rowRect(int k) const {
        const TScroller* s = owner() ? owner()->Scroller.get() : nullptr;
        if (s == nullptr) return {};
        const int unit = s->YUnit;
        // The rows begin below the header band, which is one row high.
        const long top = (k + 1 - s->YPos) * unit;
        QRect r(0, static_cast<int>(top), view()->viewport()->width(), unit);
        return top < unit ? QRect() : r;
    }

  private:
    mutable std::map<int, QAccessible::Id> rows_;
};

class RowAccessible : public QAccessibleInterface {
  public:
    RowAccessible(ViewAccessible* list, int row) : list_(list), row_(row) {}

    bool isValid() const override {
        return list_->owner() != nullptr && row_ < list_->childCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_->window(); }
    QAccessibleInterface* parent() const override { return list_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override {
        TWindow* w = list_->owner();
        if (w == nullptr) return {};
        QStringList cells;
        for (const Text& c : w->accessibleRow(row_)) cells << toQt(c);
        if (t == QAccessible::Name) return cells.join(QStringLiteral(", "));
        if (t == QAccessible::Description) {
            const QStringList names = list_->columns();
            QStringList parts;
            for (int i = 0; i < cells.size(); ++i)
                parts << (i < names.size() ? names[i] + QStringLiteral(": ") : QString()) +
                             cells[i];
            return parts.join(QStringLiteral("; "));
        }
        return {};
    }
    QRect rect() const override {
        const QRect r = list_->rowRect(row_);
        if (r.isEmpty()) return {};
        QWidget* vp = list_->view()->viewport();
        return QRect(vp->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.selectable = true;
        s.focusable = true;
        TWindow* w = list_->owner();
        if (w != nullptr && w->accessibleCurrentRow() == row_) {
            s.selected = true;
            s.active = true;
            s.focused = list_->view()->hasFocus();
        }
        if (list_->rowRect(row_).isEmpty()) s.offscreen = true;
        return s;
    }

  private:
    ViewAccessible* list_;
    int row_;
};

QAccessibleInterface* ViewAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    auto it = rows_.find(index);
    if (it != rows_.end()) return QAccessible::accessibleInterface(it->second);
    auto* row = new RowAccessible(const_cast<ViewAccessible*>(this), index);
    rows_[index] = QAccessible::registerAccessibleInterface(row);
    return row;
}

int ViewAccessible::indexOfChild(const QAccessibleInterface* c) const {
    for (const auto& [row, id] : rows_)
        if (QAccessible::accessibleInterface(id) == c) return row;
    return -1;
}

QAccessibleInterface* ViewAccessible::childAt(int x, int y) const {
    const QPoint p = view()->viewport()->mapFromGlobal(QPoint(x, y));
    const TScroller* s = owner() ? owner()->Scroller.get() : nullptr;
    if (s == nullptr || s->YUnit <= 0 || p.y() < s->YUnit) return nullptr;
    return child(static_cast<int>(s->YPos + p.y() / s->YUnit - 1));
}

// ---- menu items -------------------------------------------------------------------------

constexpr char menuItemProperty[] = "quilloraMenuItem";

// An item's text without its mnemonic marks: "&&" stands for one "&".
QString withoutMnemonic(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            out.append(text[i]);
        } else if (i + 1 < text.size() && text[i + 1] == u'&') {
            out.append(u'&');
            ++i;
        }
    }
    return out;
}

// The item's name and the key its text names after a run of blanks ("ALT+F4"): a
// function key, or a letter or digit with a modifier. A tail that names no key stays
// part of the name.
struct ItemText {
    QString name;
    QKeySequence key;
};

ItemText itemText(const QAction* a) {
    static const QRegularExpression keyed(
        QStringLiteral("^(.*\\S) {2,}((?:(?:alt|ctrl|strg|shift)\\+)*f[0-9]{1,2}|"
                       "(?:(?:alt|ctrl|strg|shift)\\+)+[a-z0-9])$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString text = withoutMnemonic(a->text()).trimmed();
    const QRegularExpressionMatch m = keyed.match(text);
    if (!m.hasMatch()) return {text, {}};
    QString key = m.captured(2);
    key.replace(QStringLiteral("strg"), QStringLiteral("Ctrl"), Qt::CaseInsensitive);
    return {m.captured(1), QKeySequence::fromString(key, QKeySequence::PortableText)};
}

class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    MenuItemAccessible(QMenu* menu, QAction* item) : menu_(menu), item_(item) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }
    bool isValid() const override { return menu_ != nullptr && item_ != nullptr; }
    QObject* object() const override { return item_; }
    QWindow* window() const override {
        QAccessibleInterface* p = parent();
        return p != nullptr ? p->window() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(menu_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = menu_->actionGeometry(item_);
        return QRect(menu_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override {
        return item_ != nullptr && item_->isSeparator() ? QAccessible::Separator
                                                        : QAccessible::MenuItem;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) return s;
        if (!menu_->isVisible() || !item_->isVisible()) s.invisible = true;
        if (menu_->activeAction() == item_) s.focused = true;
        if (item_->isSeparator() || !item_->isEnabled()) {
            s.disabled = true;
        } else {
            s.focusable = true;
        }
        s.checkable = item_->isCheckable();
        s.checked = item_->isChecked();
        return s;
    }
    QString text(QAccessible::Text t) const override {
        if (item_ == nullptr) return {};
        if (t == QAccessible::Name) return itemText(item_).name;
        if (t == QAccessible::Accelerator) return key();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QStringList actionNames() const override {
        if (item_ == nullptr || item_->isSeparator() || !item_->isEnabled()) return {};
        return {pressAction()};
    }
    void doAction(const QString& name) override {
        if (name == pressAction() && item_ != nullptr && item_->isEnabled()) item_->trigger();
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        const QString k = key();
        if (name != pressAction() || k.isEmpty()) return {};
        return {k};
    }

  private:
    // The key the text names; otherwise the one shown beside the item, and failing
    // that the item's letter, as Qt tells it of every other menu item.
    QString key() const {
        QKeySequence k = itemText(item_).key;
        if (k.isEmpty()) k = item_->shortcut();
        if (!k.isEmpty()) return k.toString(QKeySequence::PortableText);
        const QString text = item_->text();
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != u'&') continue;
            if (text[i + 1] != u'&') return QStringLiteral("Alt+") + text[i + 1].toUpper();
            ++i;
        }
        return {};
    }
    QPointer<QMenu> menu_;
    QPointer<QAction> item_;
};

// ---- radio groups -------------------------------------------------------------------------
// The widget that holds a group's buttons is heard as a group, named by its accessible
// name; entering it, a reader says the name before the button.

constexpr char radioGroupProperty[] = "quilloraRadioGroup";

QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (className == QLatin1String("platform::View"))
        if (auto* v = qobject_cast<View*>(object)) return new ViewAccessible(v);
    if (className == QLatin1String("QAction") && object->property(menuItemProperty).toBool()) {
        auto* item = static_cast<QAction*>(object);
        if (auto* menu = qobject_cast<QMenu*>(item->parent()))
            return new MenuItemAccessible(menu, item);
    }
    if (className == QLatin1String("QWidget") && object->property(radioGroupProperty).toBool())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
    return nullptr;
}

}  // namespace

void installAccessibility() {
    static bool installed = false;
    if (!installed) QAccessible::installFactory(factory);
    installed = true;
}

void markMenuItem(QAction* item) {
    item->setProperty(menuItemProperty, true);
}

void markRadioGroup(QWidget* box) {
    box->setProperty(radioGroupProperty, true);
}

void accessibleUpdate(TWindow* w) {
    auto* v = qobject_cast<View*>(w ? w->widget() : nullptr);
    if (v == nullptr || !QAccessible::isActive()) return;
    const long current = w->accessibleCurrentRow();
    if (current == v->announcedRow) return;
    v->announcedRow = current;
    if (current < 0 || current > INT_MAX) return;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(v);
    if (list == nullptr) return;
    QAccessibleInterface* row = list->child(static_cast<int>(current));
    if (row == nullptr) return;
    QAccessibleEvent selection(row, QAccessible::Selection);
    QAccessible::updateAccessibility(&selection);
    if (v->hasFocus()) {
        QAccessibleEvent focus(row, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

}  // namespace platform
