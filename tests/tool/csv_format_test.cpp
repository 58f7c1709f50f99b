// SPDX-License-Identifier: GPL-3.0-or-later
// A record's line of CSV, byte by byte: every Windows-1252 byte, at the start of a
// field, inside it and at its end, goes out as the model's conversion of the field
// would, quoted and guarded as a field of UTF-8 text is.

#include "tool/csv_format.h"

#include <gtest/gtest.h>

#include "model/cp1252.h"

namespace {

TEST(CsvLine, EveryByteGoesOutAsTheFieldsUtf8) {
    tool::CsvFormat comma, semicolon, quoteAll;
    semicolon.separator = ';';
    quoteAll.quoteAll = true;
    for (const tool::CsvFormat& f : {comma, semicolon, quoteAll})
        for (int b = 1; b < 256; ++b) {
            const char c = static_cast<char>(b);
            model::tlitrec r;
            model::setText(r.Titel, std::string(1, c));
            model::setText(r.Name, std::string{c, 'a', c});
            model::setText(r.Vorname, std::string{'a', c});
            model::setText(r.signatur, std::string(model::maxSignatur, c));
            r.nummer = 65535;
            std::string expected;
            for (std::string_view t : tool::fieldTexts(r)) {
                tool::appendField(expected, model::cp1252ToUtf8(t), f);
                expected += f.separator;
            }
            expected += f.quoteAll ? "\"65535\"\n" : "65535\n";
            std::string line;
            tool::appendRow(line, r, f);
            EXPECT_EQ(line, expected) << "byte " << b << ", separator " << f.separator;
        }
}

}  // namespace
