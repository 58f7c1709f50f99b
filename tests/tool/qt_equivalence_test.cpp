// SPDX-License-Identifier: GPL-3.0-or-later
// What quillora-tool does without Qt, against what Qt did when the tool used it: the
// text of an argument (QString::fromLocal8Bit), a UTF-16 table (QStringDecoder) and a
// day given as TT.MM.JJJJ (QDate). Each is tried on the cases that tell decoders apart
// and on many random inputs built from the bytes that matter.

#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QStringDecoder>
#include <random>
#include <string>
#include <vector>

#include "tool/calendar_day.h"
#include "tool/command_line.h"
#include "tool/utf16.h"

namespace {

// Random strings of up to maxLength bytes drawn from alphabet, the same in every run.
std::vector<std::string> randomStrings(std::string_view alphabet, std::size_t maxLength,
                                       int count) {
    std::mt19937 random(20270104);
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        std::string s(length(random), '\0');
        for (char& c : s) c = alphabet[pick(random)];
        out.push_back(std::move(s));
    }
    return out;
}

std::string qtArgument(const std::string& raw) {
    return QString::fromLocal8Bit(raw.data(), static_cast<qsizetype>(raw.size())).toStdString();
}

TEST(ArgumentText, IsWhatQtMadeOfTheBytes) {
    std::vector<std::string> cases = {
        "",
        "export",
        "B\xc3\xbc"
        "cher",
        "\xef\xbb\xbf",
        "\xef\xbb\xbf\xef\xbb\xbfx",
        "a\xef\xbb\xbf",
        "\xff",
        "a\xe2\x82",
        "a\xe2\x82x",
        "\xed\xa0\x80\xed\xb0\x80",
        "\xf0\x9f\x98\x80",
        "\xf4\x8f\xbf\xbf\xf4\x90\x80\x80",
        "\xc0\x80\xc1\xbf\xe0\x80\xaf\xf0\x80\x80\x80",
        "\xef\xbf\xbe\xef\xbf\xbf",
        "\xf8\x88\x80\x80\x80\xfc\x84\x80\x80\x80\x80",
        "\x80\xbf",
    };
    // Lead bytes of every length, continuation bytes, the edges of the ranges that
    // make a sequence overlong or a surrogate, and the byte order mark.
    const std::string alphabet =
        "a=-\x80\x8f\x90\x9f\xa0\xbf\xc0\xc1\xc2\xdf\xe0\xe1\xec\xed\xee\xef\xf0\xf1\xf3\xf4"
        "\xf5\xf8\xfe\xff\xbb";
    for (std::string& s : randomStrings(alphabet, 8, 20000)) cases.push_back(std::move(s));
    for (const std::string& raw : cases)
        ASSERT_EQ(tool::argumentText(raw), qtArgument(raw)) << ::testing::PrintToString(raw);
}

std::string qtUtf16(const std::string& bytes, bool bigEndian) {
    QStringDecoder decoder(bigEndian ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE);
    const QString text =
        decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return text.toStdString();
}

TEST(Utf16, IsWhatQtsDecoderMadeOfIt) {
    using namespace std::string_literals;
    std::vector<std::string> cases = {
        ""s,
        "a\0"s,
        "a\0b"s,  // an odd last byte
        "\xff\xfe"s
        "a\0"s,  // a byte order mark
        "\xff\xfe\xff\xfe"s
        "a\0"s,  // two
        "\xfe\xff"s
        "a\0"s,               // the other order's
        "a\0\xff\xfe"s,       // one later on
        "\x3d\xd8\x00\xde"s,  // a pair
        "\x3d\xd8"s
        "a\0"s,          // a high surrogate alone
        "a\0\x3d\xd8"s,  // at the end
        "\x3d\xd8x"s,    // before an odd byte
        "\x00\xde"s
        "a\0"s,                       // a low one alone
        "\x3d\xd8\x3d\xd8\x00\xde"s,  // a high one before a pair
        "\0\0\xfe\xff\xff\xff"s,      // NUL and the noncharacters
    };
    const std::string alphabet("a\0\xd8\xdb\xdc\xdf\xfe\xff\x20\xac"s);
    for (std::string& s : randomStrings(alphabet, 9, 20000)) cases.push_back(std::move(s));
    for (const std::string& bytes : cases)
        for (bool bigEndian : {false, true})
            ASSERT_EQ(tool::utf16ToUtf8(bytes, bigEndian), qtUtf16(bytes, bigEndian))
                << ::testing::PrintToString(bytes) << (bigEndian ? " BE" : " LE");
}

// The day as Qt read it with "dd.MM.yyyy" and wrote it back, or "" for none.
std::string qtDay(const std::string& text) {
    const QDate d = QDate::fromString(QString::fromStdString(text), "dd.MM.yyyy");
    return d.isValid() ? d.toString("dd.MM.yyyy").toStdString() : "";
}

std::string ownDay(const std::string& text) {
    const std::optional<tool::CalendarDay> d = tool::dayFromText(text);
    return d ? tool::dayText(*d) : "";
}

TEST(CalendarDay, IsReadAndWrittenAsQtDid) {
    std::vector<std::string> cases = {
        "05.03.1996",  "5.03.1996",   "05.3.1996",   "05.03.96",   "05.03.0096",
        "05.03.0001",  "05.03.0000",  "05.03.-0001", "05.03.-001", "05.03.+1996",
        " 05.03.1996", "05.03.1996 ", "31.02.2026",  "29.02.2024", "29.02.1900",
        "29.02.2000",  "29.02.-0001", "29.02.-0002", "00.01.2000", "32.01.2000",
        "05.00.2000",  "05.13.2000",  "31.04.2001",  "31.12.9999", "01.01.10000",
        "05-03-1996",  "05.03.1996.", "05..03.1996", "",           "05.03.١٩٩٦",
    };
    const std::string digitsAndMarks = "0123456789.-+ ";
    for (std::string& s : randomStrings(digitsAndMarks, 11, 20000)) cases.push_back(std::move(s));
    // Well-formed days of every month, many of them impossible.
    std::mt19937 random(1996);
    for (int i = 0; i < 5000; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "%02u.%02u.%s%04u", static_cast<unsigned>(random() % 33),
                      static_cast<unsigned>(random() % 14), random() % 4 == 0 ? "-" : "",
                      static_cast<unsigned>(random() % 10000));
        cases.emplace_back(text);
    }
    for (const std::string& text : cases) ASSERT_EQ(ownDay(text), qtDay(text)) << text;
}

}  // namespace
