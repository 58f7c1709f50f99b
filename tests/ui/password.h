// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Password buffers for dialog tests: made from plain text, read back as plain text.

#include <string>
#include <string_view>

#include "model/litrec.h"
#include "storage/password.h"

namespace uitest {

inline model::Titelarray scrambled(std::string_view plainText) {
    model::Titelarray b{};
    model::setText(b, plainText);
    storage::passwort_verschluesseln(&b);
    return b;
}

inline std::string plainText(model::Titelarray b) {
    storage::passwort_entschluesseln(&b);
    return std::string(model::text(b));
}

}  // namespace uitest
