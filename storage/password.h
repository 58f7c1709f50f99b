// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The password scramble and its mask, and wiping of plain passwords.

#include <cstddef>
#include <string>
#include <string_view>

#include "model/litrec.h"

namespace storage {

// The mask scrambles a password buffer by XOR. It must be a byte that no typed
// character can have, so that no scrambled character becomes NUL: DEL by default.
constexpr unsigned char defaultMask = 0x7F;
// The environment variable that overrides the mask: exactly two hex digits.
constexpr const char* maskVariable = "QUILLORA_PASSWORD_MASK";

struct MaskSetting {
    unsigned char mask = defaultMask;
    std::string fehler;  // empty when the setting is usable; else why not (German, UTF-8)
    bool ok() const { return fehler.empty(); }
};
// The mask a value of the variable asks for; nullptr or empty: the default. Only
// bytes that no typed character can have are accepted: 01 to 1F, 7F, 81, 8D, 8F, 90
// and 9D.
MaskSetting parseMask(const char* value);
// The mask setting from the environment. The program and the tool check it at
// start and refuse to go on when it is not ok.
MaskSetting maskSetting();
// The mask in use: the environment's when it is ok, otherwise the default.
unsigned char passwordMask();

// Scrambling and unscrambling are the same step: the text at the start of the buffer
// and the NUL that ends it are XORed with the mask. A buffer without a NUL is XORed
// whole, and never beyond its 52 bytes.
void passwort_verschluesseln(model::pTitelArray Passwort);
void passwort_entschluesseln(model::pTitelArray Passwort);

// The most characters a new password may have, wherever it is set. A stored one may
// have one more: the whole room of the file's field.
constexpr int maxPassword = 50;

// True when typed (Windows-1252) is the plain password, compared as the password
// dialog compares: byte for byte, case-sensitively, the stored text up to its NUL. No
// one can type a NUL, so a text holding one is no password.
bool samePassword(std::string_view typed, const model::Titelarray& plain);

// Overwrites memory that held a plain password, in a way the compiler keeps.
void wipe(void* p, std::size_t n);
inline void wipe(std::string& s) {
    wipe(s.data(), s.size());
    s.clear();
}
template <std::size_t N>
void wipe(std::array<char, N>& a) {
    wipe(a.data(), N);
}

}  // namespace storage
