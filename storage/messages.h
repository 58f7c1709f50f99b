// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the result codes.

#include <cstdint>

namespace storage {

// The message text of a result code; "Unbekannter Fehler" for a code not in the
// table. The texts are constants that live as long as the program.
const char* Fehlerauswertung(std::int16_t Fehler);

}  // namespace storage
