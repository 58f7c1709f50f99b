// SPDX-License-Identifier: GPL-3.0-or-later
#include "printer/textlayout.h"

#include <algorithm>

namespace platform {

// Turns a byte stream into text runs placed on pages. Characters gather in a run until a tab, line
// end or finish hands it to the sink. Without finish, an unterminated last line is lost.
TextLayout::TextLayout(PageGeometry geometry, Advance advance, TextSink& sink)
    : g_(geometry), advance_(std::move(advance)), sink_(sink) {
    g_.lineHeight = std::max(g_.lineHeight, 1);
    g_.tabWidth = std::max(g_.tabWidth, 1);
}

void TextLayout::write(std::string_view text) {
    for (char c : text) {
        if (c == '\n') {
            lineEnd();
        } else if (c == '\r') {
            continue;
        } else if (c == '\t') {
            tab();
        } else {
            const int w = advance_(static_cast<unsigned char>(c));
            // At x 0 even a character wider than the page is placed.
            if (x_ > 0 && x_ + w > g_.width) lineEnd();
            beginPendingPage();
            if (run_.empty()) runX_ = x_;
            run_ += c;
            x_ += w;
        }
    }
}

void TextLayout::tab() {
    flush();
    const int next = (x_ / g_.tabWidth + 1) * g_.tabWidth;
    // With tabs of 8 and width 80, x 72 moves to 80; x 80 would need 88 and ends the line.
    if (next > g_.width) {
        lineEnd();
    } else {
        beginPendingPage();
        x_ = next;
    }
}

void TextLayout::lineEnd() {
    flush();
    x_ = 0;
    // An empty line at the top of a page still to begin: the page begins now.
    beginPendingPage();
    // At height 66 and line height 1, y 65 is the last line. The new page waits for further
    // output, so a full last page leaves no blank one.
    if (y_ + 2 * g_.lineHeight > g_.height)
        pagePending_ = true;
    else
        y_ += g_.lineHeight;
}

void TextLayout::beginPendingPage() {
    if (!pagePending_) return;
    pagePending_ = false;
    sink_.newPage();
    ++pages_;
    y_ = 0;
}

void TextLayout::flush() {
    if (run_.empty()) return;
    sink_.place(runX_, y_, run_);
    run_.clear();
}

void TextLayout::finish() {
    flush();
}

}  // namespace platform
