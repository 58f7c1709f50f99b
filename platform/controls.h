// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The edit controls of dialogs. Both take only what Windows-1252 holds: a single
// line refuses a character the code page lacks; the multi-line edit drops it, and
// control characters other than line breaks too. Limits count characters, and in
// the multi-line edit a line break counts two (CR LF), as GetDlgItemText yields it.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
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
    // The widest advance, in the font the field lays its text out in, of any character
    // a person may type into it. Computed once per font and screen resolution.
    qreal widestCharacter() const;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

  private:
    int room() const;  // characters that may still be added in place of the selection
    void insertFiltered(const QString& text);
    int limit_ = 30000;
    bool wantReturn_;
    mutable qreal widest_ = 0;
    mutable QString widestFor_;  // the font and resolution widest_ was measured for
};

// A radio button of a template's group. The arrow keys move in the template's order,
// not by where the buttons stand: Down and Right to the next button of the group, Up
// and Left to the one before, round at the ends, passing over buttons that cannot be
// reached; the button moved to is checked, as a click on it would, so the dialog
// reads the user's choice from where the keys left it. (Qt would go by position, and
// in the sort dialog "Titel" stands below "Autor" though it comes first.)
class RadioButton : public QRadioButton {
  public:
    using QRadioButton::QRadioButton;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace platform
