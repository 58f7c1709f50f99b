#pragma once
// Password buffers for dialog tests: made from plain text, read back as plain text.

#include <string>
#include <string_view>

#include "model/litrec.h"
#include "storage/password.h"

namespace uitest {

inline model::Titelarray verschluesselt(std::string_view klartext) {
    model::Titelarray b{};
    model::setText(b, klartext);
    storage::passwort_verschluesseln(&b);
    return b;
}

inline std::string klartext(model::Titelarray b) {
    storage::passwort_entschluesseln(&b);
    return std::string(model::text(b));
}

}  // namespace uitest
