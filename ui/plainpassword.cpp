// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/plainpassword.h"

#include "storage/password.h"

namespace ui {

// Works in place on the caller's buffer, which must outlive this object, because the destructor
// may still scramble it.
PlainPassword::PlainPassword(model::pTitelArray buffer) : buffer_(buffer) {
    storage::passwort_entschluesseln(buffer_);
}

PlainPassword::~PlainPassword() {
    close();
}

void PlainPassword::close() {
    if (!plain_) return;
    storage::passwort_verschluesseln(buffer_);
    plain_ = false;
}

}  // namespace ui
