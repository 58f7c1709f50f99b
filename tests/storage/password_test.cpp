// SPDX-License-Identifier: GPL-3.0-or-later
// The password scramble and the setting of its mask.

#include "storage/password.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>

#include "model/cp1252.h"

namespace {

// A password buffer between two guards, to see that nothing outside it changes.
struct Guarded {
    // The scramble gets a bare pointer to buf, so a write just before or past the array would land
    // in one of these and turn up in guardsIntact().
    std::array<char, 16> before;
    model::Titelarray buf;
    std::array<char, 16> after;
    Guarded() {
        before.fill('G');
        after.fill('G');
        buf.fill('\0');
    }
    bool guardsIntact() const {
        for (char c : before)
            if (c != 'G') return false;
        for (char c : after)
            if (c != 'G') return false;
        return true;
    }
};

// The array starts zeroed, so whatever bytes does not cover stays NUL. The copy has no length
// check: bytes must fit the array, and the 52 characters of the NoNul case fill it.
model::Titelarray buffer(std::string_view bytes) {
    model::Titelarray b{};
    std::memcpy(b.data(), bytes.data(), bytes.size());
    return b;
}

struct ScrambleCase {
    const char* what;
    std::string plain;      // the buffer before scrambling (zeros after it)
    std::string scrambled;  // the buffer after scrambling (zeros after it)
    // Differs from plain because each pass also masks the first NUL it meets, then stops. "abc"
    // becomes three masked bytes and 0x7F; the second pass finds no NUL until index 4, so it
    // restores "abc" and its NUL and leaves 0x7F at index 4.
    std::string afterBoth;  // the buffer after scrambling and unscrambling
};
void PrintTo(const ScrambleCase& c, std::ostream* os) {
    *os << c.what;
}

class Scramble : public ::testing::TestWithParam<ScrambleCase> {
  protected:
    // The expected bytes are worked out with 0x7F, so a mask set in the caller's environment would
    // fail every case.
    void SetUp() override { ::unsetenv(storage::maskVariable); }
};

TEST_P(Scramble, RunsToTheNulAndStaysInTheBuffer) {
    const ScrambleCase& c = GetParam();
    Guarded g;
    g.buf = buffer(c.plain);

    storage::passwort_verschluesseln(&g.buf);
    EXPECT_EQ(g.buf, buffer(c.scrambled));
    storage::passwort_entschluesseln(&g.buf);
    EXPECT_EQ(g.buf, buffer(c.afterBoth));
    EXPECT_EQ(model::text(g.buf), model::text(buffer(c.plain)));
    EXPECT_TRUE(g.guardsIntact());
}

// Masks just the characters given; the cases append the masked terminator themselves, as 0 ^ 0x7F
// is 0x7F.
std::string xored(std::string s) {
    for (char& c : s) c = static_cast<char>(c ^ 0x7F);
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Scramble,
    ::testing::Values(ScrambleCase{"Empty", "", std::string(1, '\x7f'), std::string("\0\x7f", 2)},
                      ScrambleCase{"Short", "abc", xored("abc") + '\x7f',
                                   std::string("abc\0\x7f", 5)},
                      ScrambleCase{"Longest", std::string(51, 'z'),
                                   xored(std::string(51, 'z')) + '\x7f', std::string(51, 'z')},
                      ScrambleCase{"NoNul", std::string(52, 'n'), xored(std::string(52, 'n')),
                                   std::string(52, 'n')}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Mask, OverrideScramblesWithTheChosenByte) {
    ::setenv(storage::maskVariable, "1d", 1);
    model::Titelarray b = buffer("a");
    storage::passwort_verschluesseln(&b);
    // 0x61 ^ 0x1d gives 0x7c, and the terminating NUL becomes the mask itself.
    EXPECT_EQ(b, buffer(std::string{'a' ^ 0x1d, 0x1d}));

    ::setenv(storage::maskVariable, "41", 1);  // refused: falls back to the default
    EXPECT_EQ(storage::passwordMask(), 0x7F);
    ::unsetenv(storage::maskVariable);
}

TEST(Mask, AcceptsExactlyTheBytesNoTypedCharacterHas) {
    for (int b = 0; b < 256; ++b) {
        char v[3];
        std::snprintf(v, sizeof v, "%02X", b);
        const auto byte = static_cast<unsigned char>(b);
        // A mask equal to a password character would turn it into NUL, and unscrambling would stop
        // there. Zero would change nothing.
        const bool untypeable =
            b != 0 && (b < 0x20 || b == 0x7F || model::cp1252ToUnicode(byte) == 0);
        const storage::MaskSetting s = storage::parseMask(v);
        EXPECT_EQ(s.ok(), untypeable) << v;
        EXPECT_EQ(s.mask, untypeable ? byte : storage::defaultMask) << v;
    }
}

TEST(Mask, ValuesThatAreNotTwoHexDigitsAreRefused) {
    for (const char* v : {"7", "07F", "0x7F", " 7F", "7F ", "xy", "-1"}) {
        const storage::MaskSetting s = storage::parseMask(v);
        EXPECT_FALSE(s.ok()) << v;
        EXPECT_NE(s.fehler.find(storage::maskVariable), std::string::npos) << s.fehler;
    }
    // Hex digits count in either case. The null pointer stands for an unset variable, as getenv
    // returns it; the cast lets the list deduce one element type.
    for (const char* v : {"7f", "7F", "", static_cast<const char*>(nullptr)})
        EXPECT_TRUE(storage::parseMask(v).ok());
    EXPECT_EQ(storage::parseMask(nullptr).mask, 0x7F);
}

}  // namespace
