// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/cp1252.h"

#include <array>

namespace model {
namespace {

// 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

// Encodes whatever value it is given: surrogates and values beyond U+10FFFF are not rejected here,
// so the caller passes a valid code point. U+20AC takes the three-byte branch and becomes E2 82
// AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t cp1252ToUnicode(unsigned char b) {
    if (b >= 0x80 && b < 0xA0) return kHigh[b - 0x80];
    return b;
}

std::optional<unsigned char> unicodeToCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
    // Code points 0x80 to 0x9F also get here, match no entry and yield nothing. The zeros that
    // mark undefined bytes cannot match either, since c == 0 has already returned above.
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c) return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    // An estimate only: a euro sign needs three bytes, and the string then grows by itself.
    out.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        char32_t c = cp1252ToUnicode(static_cast<unsigned char>(ch));
        // A 0 from the table means an undefined byte only if the byte itself was not NUL; a real
        // NUL stays NUL.
        appendUtf8(out, c == 0 && ch != '\0' ? char32_t{0xFFFD} : c);
    }
    return out;
}

// The caller ensures i < s.size(). On failure i stays where it was, so a caller that wants to go
// on must advance it itself.
std::optional<char32_t> nextCodePoint(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    char32_t c = 0;
    std::size_t extra = 0;
    if (b < 0x80) {
        c = b;
    } else if ((b & 0xE0) == 0xC0) {
        c = b & 0x1F;
        extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
        c = b & 0x0F;
        extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
        c = b & 0x07;
        extra = 3;
    } else {
        return std::nullopt;
    }
    // i + extra is the index of the last continuation byte: for "\xE2\x82" at i = 0 that is 2,
    // equal to the size, so the sequence is cut.
    if (extra > 0 && i + extra >= s.size()) return std::nullopt;
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto cb = static_cast<unsigned char>(s[i + k]);
        if ((cb & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (cb & 0x3F);
    }
    // The smallest code point that needs each number of continuation bytes, indexed by extra. C0
    // 80 decodes to 0, below 0x80, and is refused as overlong.
    static constexpr char32_t kleinster[] = {0, 0x80, 0x800, 0x10000};
    if (c < kleinster[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return std::nullopt;
    i += extra + 1;
    return c;
}

std::optional<std::string> utf8ToCp1252(std::string_view s) {
    // The text may be a password: it is built where the caller receives it (the one
    // result object, returned on every path), so that no copy stays behind in this
    // frame, and a text that cannot be converted is wiped before it is dropped.
    std::optional<std::string> result(std::in_place);
    std::string& out = *result;
    // Each code point takes at least one input byte and gives exactly one output byte, so the
    // string never reallocates and leaves no partial copy in a freed buffer.
    out.reserve(s.size());
    auto fail = [&] {
        // Through volatile the compiler may not drop these writes as dead stores, although the
        // string is destroyed right afterwards.
        volatile char* p = out.data();
        for (std::size_t k = 0; k < out.capacity(); ++k) p[k] = '\0';
        out.clear();
        result.reset();
    };
    std::size_t i = 0;
    while (i < s.size()) {
        const std::optional<char32_t> c = nextCodePoint(s, i);
        const std::optional<unsigned char> mapped = !c        ? std::nullopt
                                                    : *c == 0 ? std::optional<unsigned char>(0)
                                                              : unicodeToCp1252(*c);
        if (!mapped) {
            fail();
            return result;
        }
        out += static_cast<char>(*mapped);
    }
    return result;
}

}  // namespace model
