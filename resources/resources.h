// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menu, the accelerator table and the dialog templates, as declarative data.
// Texts are UTF-8 here; the platform layer turns them into what the screen shows.
// Every lookup by name ignores case ("RecEingabe" finds "RECEINGABE").

#include <span>
#include <string_view>

namespace resources {

// A rectangle in dialog units: x, y, width, height.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

enum class ControlKind { Edit, Static, PushButton, RadioButton, CheckBox };

// Control styles; a control combines the ones it has.
enum Style : unsigned {
    NoStyle = 0,
    TabStop = 1u << 0,
    Group = 1u << 1,  // starts a group (radio buttons, tab order)
    Border = 1u << 2,
    AutoHScroll = 1u << 3,  // edit: scrolls horizontally while typing
    Multiline = 1u << 4,    // edit: several lines
    VScroll = 1u << 5,      // edit: vertical scroll bar
    AutoVScroll = 1u << 6,  // edit: scrolls down while typing
    WantReturn = 1u << 7,   // edit: Return inserts a line break
    WordWrap = 1u << 8,     // static or multi-line edit: lines wrap at the width
    DefaultButton = 1u << 9,
    LeftAligned = 1u << 10,  // static: text starts at the left edge
};

struct ControlTemplate {
    int id;  // -1 for statics without an id
    ControlKind kind;
    const char* text;
    Rect rect;
    unsigned style;
    // Radio buttons: the group (1, 2, ...) within the dialog whose buttons exclude each
    // other. Groups need not be contiguous in template order. A static text: the group
    // it stands for, whose label it is ("Den Katalog speichern als:"). 0 for every
    // other control.
    int radioGroup = 0;
    // What a screen reader calls a field that has no label of its own (see labelOf);
    // nullptr for every other control, which is named by its text or its label.
    const char* name = nullptr;
};

struct DialogTemplate {
    const char* name;  // resource name in capitals, e.g. "ZUGANG"
    const char* caption;
    Rect rect;         // position and size of the dialog in dialog units
    const char* font;  // "System", "MS Sans Serif"
    int pointSize;
    std::span<const ControlTemplate> controls;  // in template (tab) order
    // What a screen reader calls radio groups 1, 2, ... as the focus enters them, where
    // no static text of the dialog stands for the group; nullptr for one that has such
    // a label. Empty in a dialog without radio buttons.
    std::span<const char* const> radioGroups = {};
};

struct MenuItem {
    int id;  // 0 for a separator
    const char* text;
};

struct Popup {
    const char* text;
    std::span<const MenuItem> items;
};

struct MenuTemplate {
    const char* name;
    std::span<const Popup> popups;
};

enum Modifier : unsigned {
    NoModifier = 0,
    Alt = 1u << 0,
    Ctrl = 1u << 1,
    Shift = 1u << 2,
};

struct Accelerator {
    int virtualKey;  // ids::VK_F4 ...; letters by their capital ('S')
    unsigned modifiers;
    int command;
    // Shown beside the command's menu item. The old keys are named in the item texts
    // themselves ("&Anlegen        F5"), so they are not shown a second time.
    bool shownInMenu = false;
};

struct AcceleratorTable {
    const char* name;
    std::span<const Accelerator> entries;
};

// The label of the field at `field` in the template: the index of the static text right
// above it, or -1. A static labels a field when its lower edge is at or above the
// field's top, the two overlap horizontally and no other control lies between them;
// of several such statics the nearest one. Fields below another field of a column
// (the second of the descriptor fields) have none and carry a name of their own.
int labelOf(const DialogTemplate& dialog, size_t field);

// nullptr when no resource of that name exists.
const DialogTemplate* findDialog(std::string_view name);
const MenuTemplate* findMenu(std::string_view name);
const AcceleratorTable* findAccelerators(std::string_view name);

// Every dialog template, for tests and tools.
std::span<const DialogTemplate* const> allDialogs();

}  // namespace resources
