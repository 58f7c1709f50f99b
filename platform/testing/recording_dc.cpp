// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/testing/recording_dc.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <memory>

namespace platform::testing {

void RecordingDC::SetBkMode(int mode) {
    DcCall c{DcCall::BkMode};
    c.mode = mode;
    calls.push_back(c);
}

// A move adds nothing to calls; it just sets where the next line begins.
void RecordingDC::MoveTo(int x, int y) {
    x_ = x;
    y_ = y;
}

// Each line starts where the last MoveTo or LineTo ended: MoveTo(1, 2), LineTo(5, 2), LineTo(5, 9)
// records 1,2 to 5,2 and then 5,2 to 5,9.
void RecordingDC::LineTo(int x, int y) {
    calls.push_back(DcCall{DcCall::Line, x_, y_, x, y});
    x_ = x;
    y_ = y;
}

void RecordingDC::ExtTextOut(int x, int y, unsigned options, const Rect* clip,
                             std::string_view text) {
    DcCall c{DcCall::Text, x, y};
    c.options = options;
    // The rectangle is copied, so the record does not depend on the caller's; hasClip tells a null
    // clip from an empty rectangle.
    c.hasClip = clip != nullptr;
    if (clip) c.clip = *clip;
    c.text = std::string(text);
    calls.push_back(c);
}

void RecordingDC::InvertRect(const Rect& r) {
    calls.push_back(DcCall{DcCall::Invert, r.left, r.top, r.right, r.bottom});
}

std::vector<std::string> RecordingDC::texts() const {
    std::vector<std::string> out;
    for (const DcCall& c : calls)
        if (c.kind == DcCall::Text) out.push_back(c.text);
    return out;
}

void paint(TWindow& w, DC& dc, Rect area) {
    PaintInfo ps;
    ps.rcPaint = area;
    w.Paint(dc, ps);
}

QImage render(TWindow& w) {
    QWidget* widget = w.widget();
    return widget ? widget->grab().toImage() : QImage();
}

void ensureQtApp() {
    if (QApplication::instance() != nullptr) return;
    // QApplication keeps references to argc and argv for its whole life, so they are static and
    // outlast this call.
    static int argc = 1;
    static char arg0[] = "quillora-tests";
    static char* argv[] = {arg0, nullptr};
    // Lives until the last test has run; ending it then lets Qt release its caches.
    struct Ending : ::testing::Environment {
        std::unique_ptr<QApplication> app;
        void TearDown() override { app.reset(); }
    };
    // Made with plain new because googletest takes ownership of a registered environment and
    // deletes it.
    auto* ending = new Ending;
    ending->app = std::make_unique<QApplication>(argc, argv);
    ::testing::AddGlobalTestEnvironment(ending);
}

}  // namespace platform::testing
