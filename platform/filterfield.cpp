// SPDX-License-Identifier: GPL-3.0-or-later
// The filter field above a window's rows: a line edit that tells its window each
// change the person makes, and hands the keyboard back to the rows.

#include <QKeyEvent>
#include <QVBoxLayout>

#include "platform/controls.h"
#include "platform/impl.h"

namespace platform {

namespace {

class FilterField : public LineEdit {
  public:
    FilterField(TWindow* w, QWidget* rows, QWidget* parent) : LineEdit(parent), w_(w), rows_(rows) {
        connect(this, &QLineEdit::textEdited, this, [this] { tell(); });
    }

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        const bool plain = e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier;
        if (plain && e->key() == Qt::Key_Escape && !text().isEmpty()) {
            clear();
            tell();
            return;
        }
        if (plain && (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return ||
                      e->key() == Qt::Key_Enter || e->key() == Qt::Key_Down)) {
            if (rows_ != nullptr) rows_->setFocus();
            return;
        }
        LineEdit::keyPressEvent(e);
    }

  private:
    void tell() {
        // The window may be on its way out (the field goes with it a moment later).
        if (w_ == nullptr || impl(w_).closed) return;
        const auto changed = impl(w_).filterChanged;  // the handler may replace itself
        if (changed) changed(fromQt(text()));
        idle();
    }

    TWindow* w_;
    QPointer<QWidget> rows_;
};

}  // namespace

QWidget* withFilterField(TWindow* w, QWidget* view) {
    auto& d = impl(w);
    if (!d.filterChanged) return view;
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* field = new FilterField(w, view, box);
    field->setPlaceholderText(QString::fromUtf8(d.filterPlaceholder));
    field->setLimit(d.filterLimit);
    field->setClearButtonEnabled(true);
    field->setAccessibleName(field->placeholderText());
    layout->addWidget(field);
    layout->addWidget(view, 1);
    // Focus moves from the field to the rows with Tab, and back with Shift+Tab.
    QWidget::setTabOrder(field, view);
    box->setWindowTitle(view->windowTitle());
    d.filterField = field;
    return box;
}

void TWindow::SetFilterField(std::string_view placeholder, int limit,
                             std::function<void(const Text&)> changed) {
    d->filterPlaceholder = std::string(placeholder);
    d->filterLimit = limit;
    d->filterChanged = std::move(changed);
}

void TWindow::SetFilterText(std::string_view text) {
    if (d->filterField != nullptr) d->filterField->setText(toQt(text));
}

Text TWindow::FilterText() const {
    return d->filterField != nullptr ? fromQt(d->filterField->text()) : Text();
}

void TWindow::EnableFilterField(bool enabled) {
    if (d->filterField != nullptr && d->filterField->isEnabled() != enabled)
        d->filterField->setEnabled(enabled);
}

void TWindow::FocusFilterField() {
    if (d->filterField == nullptr) return;
    d->filterField->setFocus(Qt::ShortcutFocusReason);
    d->filterField->selectAll();
}

}  // namespace platform
