// SPDX-License-Identifier: GPL-3.0-or-later
// Control calls of dialogs by id. Texts cross as Windows-1252 bytes.

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QPalette>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <cstring>

#include "platform/controls.h"
#include "platform/impl.h"

namespace platform {

namespace {

QString textOf(QWidget* c) {
    if (auto* e = qobject_cast<QLineEdit*>(c)) return e->text();
    if (auto* m = dynamic_cast<MemoEdit*>(c)) return m->windowsText();
    if (auto* b = qobject_cast<QAbstractButton*>(c)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(c)) return l->text();
    return {};
}

// One display line of a multi-line edit. Character indices count a line break as
// two characters (CR LF), as the text that GetDlgItemText yields.
struct DisplayLine {
    int index;
    QString text;
};

// Whether a paragraph is certainly one display line at the width its lines are laid out
// to: each of its characters is one a person may type (no tab, whose width depends on
// where it stands, no line separator), and as many of the widest of them, with one more
// for what the last glyph may stand out beyond its advance, fit in the width. Kerning
// moves a glyph by a small part of its width, far less than the room this leaves.
bool fitsOneLine(const QString& text, qreal widest, qreal width) {
    if (static_cast<qreal>(text.size() + 1) * widest > width) return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return typeable(c); });
}

std::vector<DisplayLine> displayLines(MemoEdit* m) {
    std::vector<DisplayLine> lines;
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(m->document()->documentLayout());
    // Laying out a paragraph shapes its text; a memo of short lines would spend most of
    // its store on that. The width of the lines, as the first layout tells it, lets
    // short paragraphs be taken as they are.
    const qreal widest = m->widestCharacter();
    qreal width = 0;
    // The paragraphs' texts are cut out of the whole text, one separator after each: a
    // block would put its text together anew, and find its position, on every call.
    const QString all = m->document()->toRawText();
    qsizetype at = 0;
    int breaks = 0;
    for (QTextBlock b = m->document()->begin(); b.isValid(); b = b.next(), ++breaks) {
        const int start = static_cast<int>(at) + breaks;
        const qsizetype length = b.length() - 1;
        const QString text = all.mid(at, length);
        at += length + 1;
        if (width > 0 && fitsOneLine(text, widest, width)) {
            lines.push_back({start, text});
            continue;
        }
        if (layout != nullptr) layout->ensureBlockLayout(b);
        const QTextLayout* tl = b.layout();
        if (tl == nullptr || tl->lineCount() == 0) {
            lines.push_back({start, text});
            continue;
        }
        if (width == 0) width = tl->lineAt(0).width();
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine l = tl->lineAt(i);
            lines.push_back({start + l.textStart(), text.mid(l.textStart(), l.textLength())});
        }
    }
    return lines;
}

int caretLine(MemoEdit* m, const std::vector<DisplayLine>& lines) {
    const QTextCursor c = m->textCursor();
    const int index = c.position() + c.blockNumber();
    int line = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].index <= index) line = static_cast<int>(i);
    return line;
}

long lineMessage(MemoEdit* m, unsigned msg, unsigned long wParam) {
    const std::vector<DisplayLine> lines = displayLines(m);
    const long count = static_cast<long>(lines.size());
    const bool current = static_cast<long>(wParam) == -1;
    switch (msg) {
        case EM_GETLINECOUNT:
            return std::max(1L, count);
        case EM_LINEINDEX: {
            const long line = current ? caretLine(m, lines) : static_cast<long>(wParam);
            return line >= 0 && line < count ? lines[static_cast<size_t>(line)].index : -1;
        }
        case EM_LINELENGTH: {
            if (current) return lines[static_cast<size_t>(caretLine(m, lines))].text.size();
            long found = 0;
            for (long i = 0; i < count; ++i)
                if (lines[static_cast<size_t>(i)].index <= static_cast<long>(wParam)) found = i;
            return count == 0 ? 0 : lines[static_cast<size_t>(found)].text.size();
        }
        default:
            return 0;
    }
}

// A field that takes no input shows the background of its dialog instead of that of
// text to be typed; an editable one takes its colours from the dialog again.
void showReadOnly(QWidget* field, bool readOnly) {
    if (!readOnly) {
        field->setPalette(QPalette());
        return;
    }
    QPalette p = field->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::Base, p.color(group, QPalette::Window));
    field->setPalette(p);
}

}  // namespace

void TDialog::SetDlgItemText(int id, std::string_view text) {
    QWidget* c = control(id);
    const QString s = toQt(text);
    if (auto* e = dynamic_cast<LineEdit*>(c)) {
        e->setWholeText(s);
    } else if (auto* m = dynamic_cast<MemoEdit*>(c)) {
        m->setWindowsText(s);
    } else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
        b->setText(s);
    } else if (auto* l = qobject_cast<QLabel*>(c)) {
        l->setText(s);
    }
}

std::vector<Text> TDialog::GetDlgItemLines(int id) const {
    QWidget* c = control(id);
    if (auto* e = qobject_cast<QLineEdit*>(c)) return {fromQt(e->text())};
    auto* m = dynamic_cast<MemoEdit*>(c);
    if (m == nullptr) return {};
    std::vector<Text> lines;
    for (const DisplayLine& l : displayLines(m)) lines.push_back(fromQt(l.text));
    if (lines.empty()) lines.emplace_back();
    return lines;
}

int TDialog::GetDlgItemText(int id, char* buf, int size) const {
    if (buf == nullptr || size <= 0) return 0;
    Text t = fromQt(textOf(control(id)));
    const size_t n = std::min(t.size(), static_cast<size_t>(size - 1));
    std::memcpy(buf, t.data(), n);
    buf[n] = '\0';
    wipe(t);
    return static_cast<int>(n);
}

void TDialog::FocusDlgItem(int id) {
    if (QWidget* c = control(id)) c->setFocus(Qt::OtherFocusReason);
}

void TDialog::EnableDlgItem(int id, bool enable) {
    if (QWidget* c = control(id)) c->setEnabled(enable);
}

void TDialog::CheckDlgButton(int id, unsigned state) {
    auto* b = qobject_cast<QAbstractButton*>(control(id));
    if (b == nullptr) return;
    QButtonGroup* g = b->group();
    // An exclusive group keeps its checked button; unchecking one is allowed here.
    const bool exclusive = g != nullptr && g->exclusive();
    if (exclusive && state == 0) g->setExclusive(false);
    b->setChecked(state != 0);
    if (exclusive && state == 0) g->setExclusive(true);
}

unsigned TDialog::IsDlgButtonChecked(int id) const {
    auto* b = qobject_cast<QAbstractButton*>(control(id));
    return b != nullptr && b->isChecked() ? 1 : 0;
}

namespace {

void limitText(QWidget* c, unsigned long wParam) {
    const int limit = wParam == 0 ? 32767 : static_cast<int>(std::min(wParam, 32767UL));
    if (auto* l = dynamic_cast<LineEdit*>(c)) l->setLimit(limit);
    if (auto* memo = dynamic_cast<MemoEdit*>(c))
        memo->setLimit(
            static_cast<int>(wParam == 0 ? 0x7FFFFFFEUL : std::min(wParam, 0x7FFFFFFEUL)));
}

void setPasswordChar(QLineEdit* line, unsigned long wParam) {
    if (line == nullptr) return;
    line->setEchoMode(wParam == 0 ? QLineEdit::Normal : QLineEdit::Password);
    if (auto* v = dynamic_cast<const Cp1252Validator*>(line->validator()))
        const_cast<Cp1252Validator*>(v)->typedOnly = wParam != 0;
    // The echo character is the one asked for, whatever the style's own.
    const unsigned ch = wParam == 0 ? '*' : static_cast<unsigned>(wParam & 0xFF);
    line->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: %1 }")
                            .arg(toQt(std::string(1, static_cast<char>(ch)))[0].unicode()));
}

long setReadOnly(QWidget* c, bool readOnly) {
    auto* line = qobject_cast<QLineEdit*>(c);
    auto* memo = dynamic_cast<MemoEdit*>(c);
    if (line) line->setReadOnly(readOnly);
    if (memo) memo->setReadOnly(readOnly);
    if (line || memo) showReadOnly(c, readOnly);
    return 1;
}

}  // namespace

long TDialog::SendDlgItemMessage(int id, unsigned msg, unsigned long wParam, long /*lParam*/) {
    QWidget* c = control(id);
    switch (msg) {
        case EM_LIMITTEXT:
            limitText(c, wParam);
            return 0;
        case EM_SETPASSWORDCHAR:
            setPasswordChar(qobject_cast<QLineEdit*>(c), wParam);
            return 0;
        case EM_SETREADONLY:
            return setReadOnly(c, wParam != 0);
        case EM_GETLINECOUNT:
        case EM_LINEINDEX:
        case EM_LINELENGTH:
            if (auto* memo = dynamic_cast<MemoEdit*>(c)) return lineMessage(memo, msg, wParam);
            return qobject_cast<QLineEdit*>(c) != nullptr && msg == EM_GETLINECOUNT ? 1 : 0;
        default:
            return 0;
    }
}

}  // namespace platform
