#pragma once
// The device context of a paint: a QPainter whose origin the window has moved by
// its scroll position.

#include <QFont>
#include <QPoint>

#include "platform/platform.h"

class QPainter;

namespace platform {

class QtDC : public DC {
  public:
    QtDC(QPainter& painter, const QFont& font);
    void SetBkMode(int mode) override { transparent_ = mode == TRANSPARENT; }
    void MoveTo(int x, int y) override { pos_ = QPoint(x, y); }
    void LineTo(int x, int y) override;
    void ExtTextOut(int x, int y, unsigned options, const Rect* clip,
                    std::string_view text) override;
    void InvertRect(const Rect& r) override;

  private:
    QPainter& p_;
    QPoint pos_;
    bool transparent_ = false;
};

}  // namespace platform
