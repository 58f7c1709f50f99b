// SPDX-License-Identifier: GPL-3.0-or-later
// Which static text of a dialog names which field: the one right above it, as the eye
// reads the dialogs.

#include "resources/resources.h"

namespace resources {

namespace {

int bottom(const Rect& r) {
    return r.y + r.h;
}

bool overlapHorizontally(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w;
}

}  // namespace

int labelOf(const DialogTemplate& dialog, size_t field) {
    const auto& controls = dialog.controls;
    if (field >= controls.size() || controls[field].kind != ControlKind::Edit) return -1;
    const Rect& f = controls[field].rect;
    int label = -1;
    for (size_t i = 0; i < controls.size(); ++i) {
        const ControlTemplate& c = controls[i];
        if (c.kind != ControlKind::Static || bottom(c.rect) > f.y ||
            !overlapHorizontally(c.rect, f))
            continue;
        if (label < 0 || bottom(c.rect) > bottom(controls[static_cast<size_t>(label)].rect))
            label = static_cast<int>(i);
    }
    if (label < 0) return -1;
    // A control that starts between the label and the field (the field above it in a
    // column of fields) is what the label names instead.
    const int top = bottom(controls[static_cast<size_t>(label)].rect);
    for (size_t i = 0; i < controls.size(); ++i) {
        const ControlTemplate& c = controls[i];
        if (i == field || c.kind == ControlKind::Static) continue;
        if (c.rect.y >= top && c.rect.y < f.y && overlapHorizontally(c.rect, f)) return -1;
    }
    return label;
}

}  // namespace resources
