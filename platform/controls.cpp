// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/controls.h"

#include <QAbstractTextDocumentLayout>
#include <QButtonGroup>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>
#include <QPaintDevice>
#include <QTextBlock>
#include <QTextDocumentFragment>

#include "platform/impl.h"

namespace platform {

namespace {
constexpr QChar lf = u'\n';

// Turns CR LF, a lone CR, a lone LF and the Unicode paragraph and line separators into one lf each
// and drops whatever typeable() refuses. "a\r\nb\rc" comes out as a, lf, b, lf, c.
QString memoFilter(const QString& s) {
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\r') {
            // Steps over the LF of a CR LF pair, which would otherwise give a second line break.
            if (i + 1 < s.size() && s[i + 1] == lf) ++i;
            out.append(lf);
        } else if (c == lf || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            out.append(lf);
        } else if (typeable(c)) {
            out.append(c);
        }
    }
    return out;
}

// Expects breaks as single lf characters, each counted once by size() and once more by count():
// "ab\ncd" gives 5 + 1 = 6. Text that already holds CR LF would count three per break.
int windowsLength(const QString& s) {
    return static_cast<int>(s.size() + s.count(lf));
}
}  // namespace

// There is no Intermediate result, so one bad character makes the line edit refuse the whole
// change, a paste included. Empty input is acceptable.
QValidator::State Cp1252Validator::validate(QString& input, int&) const {
    for (QChar c : input) {
        if (!representable(c) || c == lf || c == u'\r' || c.isNull()) return Invalid;
        if (typedOnly && !typeable(c)) return Invalid;
    }
    return Acceptable;
}

LineEdit::LineEdit(QWidget* parent) : QLineEdit(parent) {
    setValidator(new Cp1252Validator(this));
    // textChanged also fires for changes made by the program, so the maximum length follows the
    // text whichever way it changed.
    connect(this, &QLineEdit::textChanged, this, [this] { keepWithinLimit(); });
}

void LineEdit::setLimit(int characters) {
    limit_ = characters;
    keepWithinLimit();
}

void LineEdit::setWholeText(const QString& s) {
    // The maximum has to be raised before setText, which would otherwise cut the text to the old
    // one.
    setMaxLength(std::max(limit_, static_cast<int>(s.size())));
    setText(s);
}

// The maximum is the larger of the limit and the present length. With a limit of 10 and a text of
// 14 it is 14; deleting two characters brings it to 12, and from 10 downwards it stays at 10.
void LineEdit::keepWithinLimit() {
    setMaxLength(std::max(limit_, static_cast<int>(text().size())));
}

MemoEdit::MemoEdit(QWidget* parent, bool wantReturn)
    : QPlainTextEdit(parent), wantReturn_(wantReturn) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A word wider than the field is broken anywhere, since there is no horizontal scroll bar to
    // reach its end.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
}

// Raw text is used because toPlainText() would turn no-break spaces into ordinary ones. Every
// separator becomes lf first, so that the last step gives each break exactly one CR.
QString MemoEdit::windowsText() const {
    QString raw = document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, lf).replace(QChar::LineSeparator, lf);
    return raw.replace(lf, QStringLiteral("\r\n"));
}

// Neither memoFilter nor the limit applies here: a text over the limit stays whole, and room()
// then yields 0 until it has shrunk.
void MemoEdit::setWindowsText(const QString& s) {
    QString t = s;
    t.replace(QStringLiteral("\r\n"), QString(lf));
    setPlainText(t);
}

qreal MemoEdit::widestCharacter() const {
    // The text is laid out in the document's font on the layout's device (the screen's
    // resolution), so the advances are measured there too.
    const QFont font = document()->defaultFont();
    const QPaintDevice* device = document()->documentLayout()->paintDevice();
    // The resolution is part of the key because a font sized in points has other advances on
    // another screen. The key holds at least the slash, so it never equals the initially empty
    // widestFor_.
    const QString key = font.key() + u'/' + QString::number(device ? device->logicalDpiX() : 0);
    if (key == widestFor_) return widest_;
    const QFontMetricsF metrics(font, device);
    qreal widest = 0;
    for (int b = 0x20; b <= 0xFF; ++b) {
        const QString c = toQt(std::string(1, static_cast<char>(b)));
        if (typeable(c[0])) widest = std::max(widest, metrics.horizontalAdvance(c[0]));
    }
    widest_ = widest;
    widestFor_ = key;
    return widest_;
}

// The selection is taken off because the new text replaces it. With a limit of 10, the text
// "ab\ncd" (6) and "b\nc" selected (4), 2 are used and 8 remain.
int MemoEdit::room() const {
    const QString selected = textCursor().selection().toPlainText();
    const int used = windowsLength(document()->toPlainText()) - windowsLength(selected);
    return std::max(0, limit_ - used);
}

// Inserts the longest beginning that fits and stops at the first character that does not. With
// room for 2, "a\nb" gives only "a": the break costs 2 with 1 left, and "b" is not tried.
void MemoEdit::insertFiltered(const QString& text) {
    QString t = memoFilter(text);
    int r = room();
    QString fitting;
    for (QChar c : t) {
        const int cost = c == lf ? 2 : 1;
        if (cost > r) break;
        r -= cost;
        fitting.append(c);
    }
    // Even when nothing fits or survives the filter, inserting the empty string removes the
    // selection, as replacing it should.
    if (!fitting.isEmpty() || textCursor().hasSelection()) insertPlainText(fitting);
}

void MemoEdit::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (!wantReturn_ || e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
            e->ignore();  // the dialog's default button takes it
            return;
        }
        // A break needs two places, so a field with one left takes none.
        if (room() >= 2) insertPlainText(QString(lf));
        return;
    }
    const QString text = e->text();
    if (!text.isEmpty() && text[0].unicode() >= 0x20 && text[0].unicode() != 0x7F &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        for (QChar c : text)
            if (!typeable(c)) return;  // the key is swallowed: nothing is typed
        // room() leaves the selection out, so typing over selected text still works in a full
        // field.
        if (windowsLength(text) > room()) return;
        QPlainTextEdit::keyPressEvent(e);
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void MemoEdit::insertFromMimeData(const QMimeData* source) {
    if (source != nullptr && source->hasText()) insertFiltered(source->text());
}

// Committed text passes the same filter and limit as a paste. Events without a commit, such as a
// composition in progress, go to the base class.
void MemoEdit::inputMethodEvent(QInputMethodEvent* e) {
    if (!e->commitString().isEmpty()) {
        insertFiltered(e->commitString());
        e->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(e);
}

void RadioButton::keyPressEvent(QKeyEvent* e) {
    int step = 0;
    switch (e->key()) {
        case Qt::Key_Down:
        case Qt::Key_Right:
            step = 1;
            break;
        case Qt::Key_Up:
        case Qt::Key_Left:
            step = -1;
            break;
        default:
            QRadioButton::keyPressEvent(e);
            return;
    }
    QButtonGroup* g = group();
    if (g == nullptr) {
        QRadioButton::keyPressEvent(e);
        return;
    }
    // The group holds its buttons in the order they were made: the template's.
    const QList<QAbstractButton*> order = g->buttons();
    const qsizetype n = order.size();
    const qsizetype at = order.indexOf(this);
    // Accepted before the search, so the arrow key is used up here even if no other button can be
    // reached.
    e->accept();
    if (at < 0) return;
    for (qsizetype k = 1; k < n; ++k) {
        // C++ keeps the sign in %, hence the added n: from button 0 of 4, a step of -1 gives -1,
        // then 3. As k stops at n - 1, the search never returns to this button.
        QAbstractButton* b = order[((at + step * k) % n + n) % n];
        if (!b->isEnabled() || !b->isVisibleTo(window())) continue;
        // Checked before it takes the focus, so that a screen reader announces it
        // once, as chosen.
        if (!b->isChecked()) b->click();
        b->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
}

}  // namespace platform
