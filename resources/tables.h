// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The resource tables themselves, shared by the files that define and look them up.

#include "resources/resources.h"

namespace resources {

extern const MenuTemplate mainMenu;
extern const AcceleratorTable hotkeyTable;
extern const std::span<const DialogTemplate* const> dialogTable;

}  // namespace resources
