#pragma once
// The shell reports result codes through the one message box of storage.

#include "storage/fehlerausgabe.h"

namespace ui {

using storage::Fehlerausgabe;

}  // namespace ui
