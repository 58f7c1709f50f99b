// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the printer text device sets text on pages. The layout only measures and places;
// what a placed run becomes (painted glyphs, captured lines) is up to the sink, so the
// real printer and the captured one break lines and pages in exactly the same places.
//
// The rules: text starts at the top left of the printable area; a line end starts the
// next line at the left margin; a character that would cross the right edge starts the
// next line; when the next line would not fit below the current one, a new page begins
// (only when something is set on it, so a report ending on a page's last line leaves no
// empty page behind); a tab advances to the next multiple of the tab width, and a tab
// that would cross the right edge starts the next line.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Sizes in device units: the printable area, the distance from one line to the next
// and the tab width (eight average character widths).
struct PageGeometry {
    int width = 0;
    int height = 0;
    int lineHeight = 1;
    int tabWidth = 8;
};

class TextSink {
  public:
    virtual ~TextSink() = default;
    virtual void newPage() = 0;
    // A run of Windows-1252 characters whose top left corner is at x, y on the page.
    virtual void place(int x, int y, std::string_view run) = 0;
};

class TextLayout {
  public:
    // The advance width of one Windows-1252 character in device units.
    using Advance = std::function<int(unsigned char)>;

    TextLayout(PageGeometry geometry, Advance advance, TextSink& sink);

    // Windows-1252 text. CR LF (or a bare LF) ends a line; a CR on its own is dropped.
    void write(std::string_view text);
    void lineEnd();
    // Hands the sink what is still pending; call once at the end of the job.
    void finish();

    int pages() const { return pages_; }

  private:
    void flush();
    void beginPendingPage();
    void tab();

    PageGeometry g_;
    Advance advance_;
    TextSink& sink_;
    int x_ = 0, y_ = 0;
    int runX_ = 0;
    std::string run_;
    bool pagePending_ = false;
    int pages_ = 1;
};

}  // namespace platform
