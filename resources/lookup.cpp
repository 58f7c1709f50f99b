// SPDX-License-Identifier: GPL-3.0-or-later
// Finding resources by name; names compare without regard to the case of A to Z.

#include <algorithm>
#include <array>

#include "resources/tables.h"

namespace resources {

namespace {

char fold(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return fold(x) == fold(y); });
}

}  // namespace

const DialogTemplate* findDialog(std::string_view name) {
    for (const DialogTemplate* d : dialogTable)
        if (sameName(d->name, name)) return d;
    return nullptr;
}

const MenuTemplate* findMenu(std::string_view name) {
    return sameName(mainMenu.name, name) ? &mainMenu : nullptr;
}

const AcceleratorTable* findAccelerators(std::string_view name) {
    return sameName(hotkeyTable.name, name) ? &hotkeyTable : nullptr;
}

std::span<const DialogTemplate* const> allDialogs() {
    return dialogTable;
}

}  // namespace resources
