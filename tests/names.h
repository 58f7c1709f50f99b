// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names for the cases of a table of tests (TEST_P): readable, and the same on every run,
// so a case can be picked with ctest -R and followed from one run to the next.
//
//   INSTANTIATE_TEST_SUITE_P(Cases, Loading, ::testing::ValuesIn(cases),
//                            testnames::by(&Case::what));
//
// turns the case "new entry gets number and file" into .../NewEntryGetsNumberAndFile.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace testnames {

// Letters and digits of text, each word starting with a capital; umlauts and ß (UTF-8 or
// Windows-1252) are spelt out, everything else separates words. gtest allows no other
// characters in a name.
inline std::string camel(std::string_view text) {
    std::string out;
    bool wordStart = true;
    auto put = [&](std::string_view s) {
        for (char c : s) {
            out += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            wordStart = false;
        }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0xC3 && i + 1 < text.size()) {
            static constexpr struct {
                unsigned char second;
                const char* spelt;
            } umlauts[] = {{0xA4, "ae"}, {0xB6, "oe"}, {0xBC, "ue"}, {0x84, "Ae"},
                           {0x96, "Oe"}, {0x9C, "Ue"}, {0x9F, "ss"}};
            bool known = false;
            for (const auto& u : umlauts) {
                if (static_cast<unsigned char>(text[i + 1]) == u.second) {
                    put(u.spelt);
                    known = true;
                }
            }
            if (known) {
                ++i;
                continue;
            }
        }
        static constexpr struct {
            unsigned char byte;
            const char* spelt;
        } cp1252[] = {{0xE4, "ae"}, {0xF6, "oe"}, {0xFC, "ue"}, {0xC4, "Ae"},
                      {0xD6, "Oe"}, {0xDC, "Ue"}, {0xDF, "ss"}};
        bool spelt = false;
        for (const auto& u : cp1252) {
            if (c == u.byte) {
                put(u.spelt);
                spelt = true;
            }
        }
        if (spelt) continue;
        if (std::isalnum(c) && c < 0x80) {
            put(std::string_view(&text[i], 1));
        } else {
            wordStart = true;
        }
    }
    return out.empty() ? "Unnamed" : out;
}

// Names each case after one text member of its parameter.
template <class Param, class Text>
auto by(Text Param::*member) {
    return [member](const ::testing::TestParamInfo<Param>& info) {
        return camel(std::string_view(info.param.*member));
    };
}

}  // namespace testnames
