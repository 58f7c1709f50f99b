// SPDX-License-Identifier: GPL-3.0-or-later
// Dialogs from templates. Dialog units become pixels through the dialog's font:
// x · average character width / 4, y · character height / 8, where the average
// width is that of the letters A–Z and a–z. "System" and "MS Sans Serif" are not
// fonts here; both become the application's sans-serif font at the template's size.

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <cmath>
#include <vector>

#include "model/cp1252.h"
#include "platform/controls.h"
#include "platform/impl.h"

namespace platform {

namespace {

using resources::ControlKind;
using resources::ControlTemplate;
using resources::DialogTemplate;

class DialogWidget : public QDialog, public Owned {
  public:
    DialogWidget(TDialog* dlg, QWidget* parent) : QDialog(parent) { owner = dlg; }
    void reject() override {  // Escape and the close box
        if (owner != nullptr) {
            static_cast<TDialog*>(owner)->Cancel();
        } else {
            QDialog::reject();
        }
    }
};

void click(TDialog* dlg, int id) {
    // A dialog that has ended takes no more buttons: its handlers already let go of
    // what they worked on.
    if (dlg->ended()) return;
    if (id == IDOK) return dlg->Ok();
    if (id == IDCANCEL) return dlg->Cancel();
    auto& commands = impl(dlg).commands;
    auto it = commands.find(id);
    if (it == commands.end()) return;
    auto handler = it->second;
    handler();
}

// The buttons of one radio group sit in a widget of their own that shows nothing, so
// that a screen reader has the group to name as the focus enters it. It is fitted
// around its buttons once they stand (fitAround).
struct RadioGroup {
    QWidget* box = nullptr;
    QButtonGroup* buttons = nullptr;
};

RadioGroup& radioGroup(const DialogTemplate& t, int number, QWidget* dialog,
                       std::map<int, RadioGroup>& groups) {
    RadioGroup& g = groups[number];
    if (g.box != nullptr) return g;
    g.box = new QWidget(dialog);
    markRadioGroup(g.box);
    g.box->setGeometry(dialog->rect());  // its buttons are placed in the dialog's terms
    g.box->setFocusPolicy(Qt::NoFocus);
    const auto index = static_cast<size_t>(number - 1);
    if (number > 0 && index < t.radioGroups.size() && t.radioGroups[index] != nullptr)
        g.box->setAccessibleName(fromUtf8(t.radioGroups[index]));
    // The template's groups decide, not the parent: a button in a QButtonGroup
    // excludes only the others of its group.
    g.buttons = new QButtonGroup(g.box);
    return g;
}

// The box takes the place of its buttons and no more, so that a click beside them
// reaches the control or the dialog below.
void fitAround(QWidget* box) {
    QRect bounds;
    const QList<QWidget*> buttons = box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* b : buttons) bounds |= b->geometry();
    box->setGeometry(bounds.translated(box->pos()));
    QRegion covered;
    for (QWidget* b : buttons) {
        b->move(b->pos() - bounds.topLeft());
        covered += b->geometry();
    }
    box->setMask(covered);
}

QWidget* makeControl(TDialog* dlg, const DialogTemplate& t, const ControlTemplate& c,
                     QWidget* parent, std::map<int, RadioGroup>& groups) {
    const QString text = fromUtf8(c.text);
    switch (c.kind) {
        case ControlKind::Static: {
            auto* l = new QLabel(text, parent);
            l->setWordWrap((c.style & resources::WordWrap) != 0);
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            l->setTextFormat(Qt::PlainText);
            return l;
        }
        case ControlKind::Edit: {
            if (c.style & resources::Multiline) {
                auto* e = new MemoEdit(parent, (c.style & resources::WantReturn) != 0);
                e->setVerticalScrollBarPolicy((c.style & resources::VScroll)
                                                  ? Qt::ScrollBarAlwaysOn
                                                  : Qt::ScrollBarAlwaysOff);
                return e;
            }
            auto* e = new LineEdit(parent);
            e->setFrame((c.style & resources::Border) != 0);
            return e;
        }
        case ControlKind::PushButton: {
            auto* b = new QPushButton(text, parent);
            b->setDefault(c.id == IDOK || (c.style & resources::DefaultButton));
            QObject::connect(b, &QPushButton::clicked, b, [dlg, id = c.id] { click(dlg, id); });
            return b;
        }
        case ControlKind::RadioButton: {
            RadioGroup& g = radioGroup(t, c.radioGroup, parent, groups);
            auto* r = new RadioButton(text, g.box);
            // Auto-exclusive, it is what a screen reader calls a radio button rather
            // than a check box; its group decides which buttons it excludes.
            r->setAutoExclusive(true);
            g.buttons->addButton(r);
            QObject::connect(r, &QRadioButton::clicked, r, [dlg, id = c.id] { click(dlg, id); });
            return r;
        }
        case ControlKind::CheckBox: {
            auto* b = new QCheckBox(text, parent);
            QObject::connect(b, &QCheckBox::clicked, b, [dlg, id = c.id] { click(dlg, id); });
            return b;
        }
    }
    return nullptr;
}

}  // namespace

DialogUnits dialogUnits(const QFont& font) {
    const QFontMetrics fm(font);
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int width = (fm.horizontalAdvance(letters) + 26) / 52;
    return DialogUnits{width, fm.height()};
}

QFont dialogFont(const DialogTemplate& t) {
    QFont f = QApplication::font();
    if (t.pointSize > 0) f.setPointSize(t.pointSize);
    return f;
}

namespace {

// The template's controls on widget w. A field's label is made right before it,
// wherever the template lists it, so that a screen reader meets the label first;
// statics take no focus, so the tab order stays the template's.
void makeControls(TDialog* dlg, const DialogTemplate& t, QWidget* w, const DialogUnits& du) {
    auto& d = impl(dlg);
    const size_t count = t.controls.size();
    std::vector<int> labels(count, -1);
    std::vector<bool> isLabel(count, false);
    for (size_t i = 0; i < count; ++i) {
        labels[i] = resources::labelOf(t, i);
        if (labels[i] >= 0) isLabel[static_cast<size_t>(labels[i])] = true;
    }
    std::vector<QWidget*> made(count, nullptr);
    std::map<int, RadioGroup> groups;
    auto make = [&](size_t i) {
        const ControlTemplate& c = t.controls[i];
        QWidget* control = makeControl(dlg, t, c, w, groups);
        control->setGeometry(du.x(c.rect.x), du.y(c.rect.y), du.x(c.rect.w), du.y(c.rect.h));
        control->setFocusPolicy((c.style & resources::TabStop) ? Qt::StrongFocus : Qt::ClickFocus);
        if (c.kind == ControlKind::Static) control->setFocusPolicy(Qt::NoFocus);
        if (c.name != nullptr) control->setAccessibleName(fromUtf8(c.name));
        if (c.id != -1) d.controls[c.id] = control;
        made[i] = control;
    };
    for (size_t i = 0; i < count; ++i) {
        if (made[i] != nullptr) continue;  // a label made before its field
        if (labels[i] >= 0) {
            const auto l = static_cast<size_t>(labels[i]);
            if (made[l] == nullptr) make(l);
            make(i);
            static_cast<QLabel*>(made[l])->setBuddy(made[i]);
        } else if (!isLabel[i]) {
            make(i);
        }
    }
    for (const auto& [number, g] : groups) fitAround(g.box);
    // A text that stands for a group labels it, as a field's label does the field.
    for (size_t i = 0; i < count; ++i) {
        const ControlTemplate& c = t.controls[i];
        const auto g = groups.find(c.radioGroup);
        if (c.kind == ControlKind::Static && g != groups.end())
            static_cast<QLabel*>(made[i])->setBuddy(g->second.box);
    }
}

// The template's place is relative to the owner's client area; the dialog is kept on
// the screen so that its caption can be reached.
QPoint dialogPlace(TDialog* dlg, const DialogTemplate& t, const QWidget* w, const DialogUnits& du) {
    QPoint origin;
    if (QWidget* owner = dlg->Parent ? dlg->Parent->widget() : nullptr) {
        if (auto* main = qobject_cast<QMainWindow*>(owner)) owner = main->centralWidget();
        origin = owner->mapToGlobal(QPoint(0, 0));  // the client area: below the menu bar
    }
    QPoint pos = origin + QPoint(du.x(t.rect.x), du.y(t.rect.y));
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect avail = s->availableGeometry();
        pos.setX(
            std::clamp(pos.x(), avail.left(), std::max(avail.left(), avail.right() - w->width())));
        pos.setY(
            std::clamp(pos.y(), avail.top(), std::max(avail.top(), avail.bottom() - w->height())));
    }
    return pos;
}

}  // namespace

bool makeDialog(TDialog* dlg) {
    auto& d = impl(dlg);
    if (d.widget) return true;
    installAccessibility();
    if (d.tmpl == nullptr) return false;
    const DialogTemplate& t = *d.tmpl;
    auto* w = new DialogWidget(dlg, parentWidget(dlg->Parent));
    w->setFont(dialogFont(t));
    const DialogUnits du = dialogUnits(w->font());
    w->setWindowTitle(fromUtf8(t.caption));
    w->setFixedSize(du.x(t.rect.w), du.y(t.rect.h));
    makeControls(dlg, t, w, du);
    w->move(dialogPlace(dlg, t, w, du));
    d.widget = w;
    return true;
}

QWidget* parentWidget(TWindow* w) {
    QWidget* widget = w ? w->widget() : nullptr;
    return widget ? widget->window() : nullptr;
}

// ---- TDialog ------------------------------------------------------------------------

TDialog::TDialog(TWindow* parent, std::string_view resourceName) : TWindow(parent, "") {
    d->resourceName = std::string(resourceName);
    d->tmpl = resources::findDialog(resourceName);
    if (d->tmpl != nullptr)
        d->title = model::utf8ToCp1252(d->tmpl->caption).value_or(std::string());
}

TDialog::~TDialog() {
    // A password field lets go of its text, and the last copy is overwritten.
    if (!d->widget) return;  // gone with its owner, controls and all
    for (const auto& [id, c] : d->controls) {
        auto* e = qobject_cast<QLineEdit*>(c);
        if (e == nullptr || e->echoMode() != QLineEdit::Password) continue;
        QString last = e->text();
        e->clear();
        wipe(last);
    }
}

const std::string& TDialog::resourceName() const {
    return d->resourceName;
}

bool TDialog::valid() const {
    return d->tmpl != nullptr;
}

void TDialog::EndDlg(int code) {
    d->ended = true;
    d->endCode = code;
    if (auto* w = qobject_cast<QDialog*>(d->widget.data())) w->done(code);
}

bool TDialog::ended() const {
    return d->ended;
}

int TDialog::endCode() const {
    return d->endCode;
}

int TDialog::Execute() {
    if (!makeDialog(this)) {
        reportDialogFailure(Parent, d->resourceName);
        return IDCANCEL;
    }
    d->ended = false;
    SetupWindow();
    if (!d->ended) user().runDialog(*this);
    return d->ended ? d->endCode : IDCANCEL;
}

QWidget* TDialog::control(int id) const {
    if (!d->widget) return nullptr;
    auto it = d->controls.find(id);
    return it == d->controls.end() ? nullptr : it->second;
}

}  // namespace platform
