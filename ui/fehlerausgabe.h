// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shell reports result codes through the one message box for them.

#include "platform/fehlerausgabe.h"

namespace ui {

using platform::Fehlerausgabe;

}  // namespace ui
