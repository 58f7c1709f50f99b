// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The edit controls of dialogs. Both take only what Windows-1252 holds: a single
// line refuses a character the code page lacks; the multi-line edit drops it, and
// control characters other than line breaks too. Limits count characters, and in
// the multi-line edit a line break counts two (CR LF), as GetDlgItemText yields it.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QValidator>

namespace platform {

class Cp1252Validator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
    // A password field takes only what a person can type: its bytes are scrambled
    // with a mask that no typed character has, and a control character or an
    // undefined byte could be that mask and end the password early.
    bool typedOnly = false;
};

// A single-line edit. Its limit stops typing but never cuts a longer text that was
// put in: that text stays whole, and the limit takes effect as it shrinks.
class LineEdit : public QLineEdit {
  public:
    explicit LineEdit(QWidget* parent);
    void setLimit(int characters);
    void setWholeText(const QString& s);  // however long

  private:
    void keepWithinLimit();
    int limit_ = 32767;
};

class MemoEdit : public QPlainTextEdit {
  public:
    MemoEdit(QWidget* parent, bool wantReturn);
    void setLimit(int characters) { limit_ = characters; }
    int limit() const { return limit_; }
    // The text as Windows counts it: line breaks as CR LF.
    QString windowsText() const;
    void setWindowsText(const QString& s);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

  private:
    int room() const;  // characters that may still be added in place of the selection
    void insertFiltered(const QString& text);
    int limit_ = 30000;
    bool wantReturn_;
};

}  // namespace platform
