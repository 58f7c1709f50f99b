// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screen element of a plain window: a scroll area whose viewport the window
// paints with its scroll origin applied. The labels sit on the viewport and stay
// in place; only the painting moves.

#include <QAbstractScrollArea>

#include "platform/impl.h"

namespace platform {

class View : public QAbstractScrollArea, public Owned {
    Q_OBJECT
  public:
    View(TWindow* w, QWidget* parent);
    void syncScrollBars();   // from the window's scroller
    void placeChildren();    // the static children, moved sideways with the rows
    long announcedRow = -1;  // the current row a screen reader was last told of

  protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void scrollContentsBy(int, int) override {}  // the scroller repaints
};

// The virtual-key code of a Qt key, 0 for keys without one.
unsigned virtualKey(int qtKey);

}  // namespace platform
