#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace ui {

// Shows the message of a result code in a message box owned by window: caption
// "FEHLER", one OK button, no icon.
void Fehlerausgabe(platform::TWindow* window, std::int16_t Fehler);

}  // namespace ui
