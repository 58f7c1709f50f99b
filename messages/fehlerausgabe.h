// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message box for a result code of the catalogue and memo files: the platform's
// message box with the storage's text for the code. It is a small library of its own
// beside the platform, so that the storage stays free of the windowing platform and
// every dialog above the platform reports a code the same way.

#include <cstdint>

#include "platform/platform.h"

namespace platform {

// Shows the message of a result code in a message box owned by window: caption
// "FEHLER", one OK button, no icon.
void Fehlerausgabe(TWindow* window, std::int16_t Fehler);

}  // namespace platform
