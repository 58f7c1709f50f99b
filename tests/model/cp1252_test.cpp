#include "model/cp1252.h"

#include <gtest/gtest.h>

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
