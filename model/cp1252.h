// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows-1252, the code page of every text in catalogue and memo files.

#include <optional>
#include <string>
#include <string_view>

namespace model {

// The Unicode code point of a Windows-1252 byte; 0 for the five bytes the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
char32_t cp1252ToUnicode(unsigned char b);
// The Windows-1252 byte of a code point, or nothing when the code page cannot hold it.
std::optional<unsigned char> unicodeToCp1252(char32_t c);

// The code point of the UTF-8 sequence at s[i], i moved past it; nothing for a sequence
// that is not UTF-8: a bad lead or continuation byte, a cut sequence, an overlong form
// ("\xC1\x81" for 'A'), a surrogate or a value beyond U+10FFFF.
std::optional<char32_t> nextCodePoint(std::string_view s, std::size_t& i);
// The code point as UTF-8 after out.
void appendUtf8(std::string& out, char32_t c);

// Windows-1252 bytes to UTF-8; an undefined byte becomes U+FFFD.
std::string cp1252ToUtf8(std::string_view bytes);
// UTF-8 to Windows-1252 bytes; nothing when a character has no Windows-1252 byte or
// the input is not valid UTF-8.
std::optional<std::string> utf8ToCp1252(std::string_view utf8);

}  // namespace model
