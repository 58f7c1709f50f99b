#pragma once
// The message box for a result code. It sits on the platform layer, unlike the rest
// of storage, as its own small library, so that every dialog above the platform can
// report a code the same way.

#include <cstdint>

#include "platform/platform.h"

namespace storage {

// Shows the message of a result code in a message box owned by window: caption
// "FEHLER", one OK button, no icon.
void Fehlerausgabe(platform::TWindow* window, std::int16_t Fehler);

}  // namespace storage
