/*
 * Passes a result code through Fehlerauswertung and hands the text to the platform's message box.
 */
#include "storage/fehlerausgabe.h"

#include "storage/messages.h"

namespace storage {

void Fehlerausgabe(platform::TWindow* window, std::int16_t Fehler) {
    platform::MessageBox(window, Fehlerauswertung(Fehler), "FEHLER", platform::MB_OK);
}

}  // namespace storage
