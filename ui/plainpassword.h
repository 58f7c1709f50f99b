// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A caller's password buffer held plain while a dialog needs it: unscrambled when this
// is made, scrambled again exactly once, by close() or at the latest when it goes, so
// that every way out of the dialog (also one that never ran) leaves it scrambled.

#include "model/litrec.h"

namespace ui {

class PlainPassword {
  public:
    explicit PlainPassword(model::pTitelArray buffer);
    ~PlainPassword();
    PlainPassword(const PlainPassword&) = delete;
    PlainPassword& operator=(const PlainPassword&) = delete;

    // Scrambles the buffer again; later calls do nothing.
    void close();
    bool plain() const { return plain_; }

  private:
    model::pTitelArray buffer_;
    bool plain_ = true;
};

}  // namespace ui
