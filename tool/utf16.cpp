// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/utf16.h"

#include "model/cp1252.h"

namespace tool {

namespace {

bool isHigh(char32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLow(char32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    const std::size_t units = bytes.size() / 2;
    auto unit = [&](std::size_t i) -> char32_t {
        // Plain char may be signed; without the cast a byte from 0x80 up would spread its sign
        // bits over the other half of the unit.
        const auto a = static_cast<unsigned char>(bytes[2 * i]);
        const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
        return bigEndian ? (char32_t{a} << 8 | b) : (char32_t{b} << 8 | a);
    };
    std::string out;
    // A two-byte unit gives at most three bytes of UTF-8, and a four-byte pair gives four, so half
    // as much again suffices.
    out.reserve(bytes.size() + bytes.size() / 2);
    std::size_t i = units > 0 && unit(0) == 0xFEFF ? 1 : 0;
    for (; i < units; ++i) {
        char32_t u = unit(i);
        if (isHigh(u) && i + 1 < units && isLow(unit(i + 1))) {
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            u = 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
            ++i;
        } else if (isHigh(u) || isLow(u)) {
            out += '?';
            continue;
        }
        model::appendUtf8(out, u);
    }
    return out;
}

}  // namespace tool
