// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages/fehlerausgabe.h"

#include "storage/messages.h"

namespace platform {

// Translates the code through storage::Fehlerauswertung and passes the resulting text straight to
// MessageBox.
void Fehlerausgabe(TWindow* window, std::int16_t Fehler) {
    MessageBox(window, storage::Fehlerauswertung(Fehler), "FEHLER", MB_OK);
}

}  // namespace platform
