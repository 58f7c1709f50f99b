/*
 * Shows the text that belongs to a result code in a message box titled FEHLER.
 */
#include "ui/fehlerausgabe.h"

#include "storage/messages.h"

namespace ui {

void Fehlerausgabe(platform::TWindow* window, std::int16_t Fehler) {
    platform::MessageBox(window, storage::Fehlerauswertung(Fehler), "FEHLER", platform::MB_OK);
}

}  // namespace ui
