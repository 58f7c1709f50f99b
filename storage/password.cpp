// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/password.h"

#include <cstdlib>
#include <cstring>

namespace storage {

namespace {

// Zero is left out because XOR with it would leave the password unchanged.
bool untypeable(unsigned b) {
    return (b >= 0x01 && b <= 0x1F) || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F ||
           b == 0x90 || b == 0x9D;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// With mask 7F, the bytes 41 00 become 3E 7F, and a second pass gives 41 00 again. Both passes
// need the same mask, so a password stored under one setting is not readable under another.
void scramble(model::pTitelArray p) {
    const unsigned char mask = passwordMask();
    for (char& c : *p) {
        // Noted before the XOR, which turns the ending NUL into the mask byte.
        const bool end = c == '\0';
        c = static_cast<char>(static_cast<unsigned char>(c) ^ mask);
        if (end) break;
    }
}

}  // namespace

MaskSetting parseMask(const char* value) {
    MaskSetting s;
    if (value == nullptr || *value == '\0') return s;
    const std::string v = value;
    // A wrong length gives -1 like a bad digit, so the text is indexed only when it has two
    // characters.
    const int hi = v.size() == 2 ? hexDigit(v[0]) : -1;
    const int lo = v.size() == 2 ? hexDigit(v[1]) : -1;
    // "7f" gives 7 * 16 + 15 = 127 and is accepted; "20" gives 32, a space, and is refused.
    if (hi >= 0 && lo >= 0 && untypeable(static_cast<unsigned>(hi * 16 + lo))) {
        s.mask = static_cast<unsigned char>(hi * 16 + lo);
        return s;
    }
    s.fehler = std::string("Der Wert von ") + maskVariable +
               " ist nicht erlaubt. Erlaubt sind zwei Hexadezimalziffern für ein Byte, "
               "das kein eingetipptes Zeichen haben kann: 01 bis 1F, 7F, 81, 8D, 8F, 90 "
               "oder 9D.";
    return s;
}

MaskSetting maskSetting() {
    return parseMask(std::getenv(maskVariable));
}

// A refused setting is not reported here.
unsigned char passwordMask() {
    const MaskSetting s = maskSetting();
    return s.ok() ? s.mask : defaultMask;
}

void passwort_verschluesseln(model::pTitelArray Passwort) {
    scramble(Passwort);
}
void passwort_entschluesseln(model::pTitelArray Passwort) {
    scramble(Passwort);
}

void wipe(void* p, std::size_t n) {
    explicit_bzero(p, n);
}

// The stored password must already be unscrambled.
bool samePassword(std::string_view typed, const model::Titelarray& plain) {
    return typed.find('\0') == std::string_view::npos && typed == model::text(plain);
}

}  // namespace storage
