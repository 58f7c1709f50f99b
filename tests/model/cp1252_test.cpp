// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/cp1252.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace model;

TEST(Cp1252, RoundTripOfGermanTextAndTheHighRange) {
    const std::string utf8 = "Ärger über Straße – 5 € „Zitat“";
    auto bytes = utf8ToCp1252(utf8);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes,
              "\xC4rger \xFC"
              "ber Stra\xDF"
              "e \x96 5 \x80 \x84Zitat\x93");
    EXPECT_EQ(cp1252ToUtf8(*bytes), utf8);
}

TEST(Cp1252, CharactersTheCodePageCannotHoldAreRefused) {
    for (const char* s :
         {"ł", "😀", "日本", "\xC3", "\xFF", "\xC1\x81", "\xE0\x80\xC1", "\xED\xA0\x80"})
        EXPECT_FALSE(utf8ToCp1252(s)) << s;
}

TEST(Cp1252, UndefinedBytesDecodeAsReplacementCharacter) {
    EXPECT_EQ(cp1252ToUtf8("a\x81z"), "a\xEF\xBF\xBDz");
    for (unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) EXPECT_EQ(cp1252ToUnicode(b), 0u);
}

namespace {

// A typed password in UTF-8; its Windows-1252 form is what must not linger.
constexpr char kSecretUtf8[] = "G\xC3\xBCtezeichen";
constexpr char kSecret1252[] = "G\xFCtezeichen";

void wipe(std::string& s) {
    volatile char* p = s.data();
    for (std::size_t i = 0; i < s.size(); ++i) p[i] = '\0';
}

__attribute__((noinline)) void convertAndWipe() {
    std::optional<std::string> bytes = utf8ToCp1252(kSecretUtf8);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, kSecret1252);
    wipe(*bytes);
}

// Looks through the stack below the caller's frame, where the frames of the calls
// just made lay, for the converted text.
__attribute__((noinline)) bool traceOnStack() {
    char probe[32768];
    // Read through a pointer the compiler cannot see into: the bytes are whatever the
    // dead frames left there.
    const volatile char* p = probe;
    asm volatile("" : "+r"(p));
    const std::size_t n = sizeof kSecret1252 - 1;
    for (std::size_t i = 0; i + n <= sizeof probe; ++i) {
        std::size_t k = 0;
        while (k < n && p[i + k] == kSecret1252[k]) ++k;
        if (k == n) return true;
    }
    return false;
}

}  // namespace

// The conversion of a typed password leaves no copy of it in its own frame: once the
// caller has wiped the result, nothing of the password is left on the stack.
TEST(Cp1252, AConvertedPasswordLeavesNoCopyOnTheStack) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer lays out stack frames differently";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizer lays out stack frames differently";
#endif
#endif
    convertAndWipe();
    EXPECT_FALSE(traceOnStack());
}
