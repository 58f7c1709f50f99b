// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Looking at what a window paints: a device context that records every call, and a
// picture of the window's screen element.

#include <QImage>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::testing {

struct DcCall {
    enum Kind { BkMode, Line, Text, Invert } kind = BkMode;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a line's ends; a text's place; an inverted rect
    int mode = 0;                        // SetBkMode
    unsigned options = 0;                // ExtTextOut
    bool hasClip = false;
    Rect clip{};
    std::string text{};  // Windows-1252
};

class RecordingDC : public DC {
  public:
    void SetBkMode(int mode) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void ExtTextOut(int x, int y, unsigned options, const Rect* clip,
                    std::string_view text) override;
    void InvertRect(const Rect& r) override;

    std::vector<DcCall> calls;
    std::vector<std::string> texts() const;  // the texts drawn, in order

  private:
    int x_ = 0, y_ = 0;
};

// Runs the window's Paint on dc for the given area (list coordinates).
void paint(TWindow& w, DC& dc, Rect area);
// The window's screen element as it shows now.
QImage render(TWindow& w);
// The Qt application for tests that make widgets without a TApplication; it ends
// after the last test.
void ensureQtApp();

}  // namespace platform::testing
