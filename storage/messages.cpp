// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/messages.h"

#include <algorithm>
#include <array>
#include <utility>

namespace storage {

namespace {

// Code and text, in ascending order of the code. The texts are shown as they were
// always shown, their spelling included.
constexpr std::pair<std::int16_t, const char*> table[] = {
    {0, "Fehlerfrei"},
    {1, "Invalid function number"},
    {2, "File not found"},
    {3, "Path not found"},
    {4, "Too many open files"},
    {5, "File access denided"},
    {6, "Invalid file handle"},
    {8, "Not enough memory"},
    {10, "Invalid environment"},
    {11, "Invalid Format"},
    {12, "Invalid file access code"},
    {15, "Invalid drive number"},
    {16, "Cannot remove current directory"},
    {17, "Cannot rename across drives"},
    {18, "no more files"},
    {100, "Disk read error"},
    {101, "Disk write error"},
    {102, "File not assigned"},
    {103, "File not open"},
    {104, "File not open for input"},
    {105, "File not open for output"},
    {106, "Invalid numeric format"},
    {150, "Disk is write-protected"},
    {151, "Bad drive request struct length"},
    {152, "Drive not ready"},
    {154, "Bad drive request struct length"},
    {156, "Disk seek error"},
    {157, "Unknown media typ"},
    {158, "Sector not found"},
    {159, "Printer out of paper"},
    {160, "Device write fault"},
    {161, "Device read fault"},
    {162, "Hardware failure"},
    {200, "Division by zero"},
    {201, "Range check error"},
    {202, "Stack overflow error"},
    {203, "Heap overflow error"},
    {204, "Invalid pointer operation"},
    {205, "Floating point overflow"},
    {206, "Floating point underflow"},
    {207, "Invalid floating point operation"},
    {208, "Overlay manager not installed"},
    {209, "Overlay file read error"},
    {210, "Object not initialized"},
    {211, "Call to abstract method"},
    {212, "Stream registration error"},
    {213, "Collection index out of range"},
    {214, "Collection overflow error"},
    {300, "Passwort nicht korrekt"},
    {310, "Kein Memo vorhanden !"},
    {350, "File vorhanden !"},
};

}  // namespace

// The result codes of the file operations are looked up here as well as the others: 5 gives "File
// access denided", 350 gives "File vorhanden !", and 0 is an ordinary entry, so success has a text
// too. A code in a gap, such as 7, or a negative one matches nothing and gets the fallback text.
const char* Fehlerauswertung(std::int16_t Fehler) {
    // A linear scan for an exact match: it does not depend on the ascending order, so a misplaced
    // entry would still be found, but if a code were listed twice the first text would win.
    const auto it = std::find_if(std::begin(table), std::end(table),
                                 [&](const auto& e) { return e.first == Fehler; });
    // The end is tested before the entry is read, because a miss leaves the iterator one past the
    // table. Both branches give a string literal, so the result is never null and must not be
    // freed.
    return it != std::end(table) ? it->second : "Unbekannter Fehler";
}

}  // namespace storage
