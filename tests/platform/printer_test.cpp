// SPDX-License-Identifier: GPL-3.0-or-later
// The printer's layout rules on captured jobs: pages of 10 columns and 3 rows, every
// character one column wide, tabs every 8 columns.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printer/testing/capturedprinter.h"

namespace {

using platform::CapturedPrinter;
using Pages = std::vector<std::vector<std::string>>;

struct LayoutCase {
    const char* name;
    std::vector<std::string> writes;  // "\n" alone stands for lineEnd()
    // The outer list holds the pages, the inner ones the rows of each page.
    Pages pages;
};

class Layout : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, SetsTextOnPages) {
    CapturedPrinter printer(10, 3);
    ASSERT_TRUE(printer.assign());
    printer.title("Gesamt");
    ASSERT_TRUE(printer.open());
    for (const std::string& w : GetParam().writes) {
        // Only a write that is exactly one line feed becomes lineEnd(). A line end inside a longer
        // text, as in "cd\r\nef", goes through write() and must break the row as well.
        if (w == "\n")
            printer.lineEnd();
        else
            printer.write(w);
    }
    ASSERT_TRUE(printer.close());
    // The pages are compared after close(), when the last, partly filled page belongs to the job
    // too.
    EXPECT_EQ(printer.lastJob().pages, GetParam().pages);
}

// Rows and pages break late. Ten characters fill a row, and the next row starts only with an
// eleventh or a line end; three ended lines fill a page, and the second page starts only when more
// follows. A tab after "ab" goes from column 2 to 8, giving six blanks. After eight characters the
// next stop is 16, beyond the ten columns, so the text wraps and the tab leaves no blanks behind.
INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    testing::Values(
        LayoutCase{"LineEnds", {"ab", "\n", "cd\r\nef"}, {{"ab", "cd", "ef"}}},
        LayoutCase{"EmptyLineKeepsItsRow", {"a", "\n", "\n", "b"}, {{"a", "", "b"}}},
        LayoutCase{"FullWidthDoesNotWrap", {"0123456789", "\n", "x"}, {{"0123456789", "x"}}},
        LayoutCase{"WrapsCharacterWise", {"0123456789abc"}, {{"0123456789", "abc"}}},
        LayoutCase{
            "WrapsMoreThanOnce", {"0123456789abcdefghijKL"}, {{"0123456789", "abcdefghij", "KL"}}},
        LayoutCase{
            "NewPageWhenNextLineDoesNotFit", {"1\r\n2\r\n3\r\n4\r\n"}, {{"1", "2", "3"}, {"4"}}},
        LayoutCase{"NoEmptyPageAfterLastLine", {"1\r\n2\r\n3\r\n"}, {{"1", "2", "3"}}},
        LayoutCase{"WrapAtPageEndContinuesOnNextPage",
                   {"1\r\n2\r\n0123456789xy"},
                   {{"1", "2", "0123456789"}, {"xy"}}},
        LayoutCase{"EmptyLinesAcrossPages", {"1\r\n2\r\n3\r\n\r\n5"}, {{"1", "2", "3"}, {"", "5"}}},
        LayoutCase{"TabToNextMultipleOfEight", {"ab\tc"}, {{"ab      c"}}},
        LayoutCase{"TabAtColumnZero", {"\tx"}, {{"        x"}}},
        LayoutCase{"TabOnTheStop", {"01234567\tx"}, {{"01234567", "x"}}},
        LayoutCase{"TabAcrossRightEdgeWraps", {"012345678\tx"}, {{"012345678", "x"}}},
        LayoutCase{"BareCarriageReturnDropped", {"a\rb"}, {{"ab"}}},
        LayoutCase{"Windows1252Bytes",
                   {"M\xFC"
                    "ller"},
                   {{"M\xFC"
                     "ller"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CapturedPrinter, RecordsTheJob) {
    CapturedPrinter printer;
    ASSERT_TRUE(printer.assign());
    printer.title("Derizir");
    ASSERT_TRUE(printer.open());
    printer.write("Titel         : Alpha");
    printer.lineEnd();
    printer.write("abc\r\n");
    printer.write("def");
    // The job can be read from open() on, before it is closed.
    const auto& open = printer.lastJob();
    EXPECT_TRUE(open.opened);
    EXPECT_FALSE(open.closed);
    ASSERT_TRUE(printer.close());

    ASSERT_EQ(printer.jobs().size(), 1u);
    const auto& job = printer.lastJob();
    EXPECT_EQ(job.title, "Derizir");
    EXPECT_TRUE(job.closed);
    // A lineEnd() is kept as the same "\r\n" that a caller may write itself, and closing adds none
    // after the last text.
    EXPECT_EQ(job.text, "Titel         : Alpha\r\nabc\r\ndef");
    EXPECT_EQ(job.lines(), (std::vector<std::string>{"Titel         : Alpha", "abc", "def"}));
}

TEST(CapturedPrinter, RefusesOutOfOrderSteps) {
    CapturedPrinter printer;
    EXPECT_FALSE(printer.open()) << "open before assign";
    EXPECT_FALSE(printer.close()) << "close before open";
    // Without a printer assign() fails, so open() is refused as well, and none of the refused
    // calls so far leaves a job behind.
    printer.setAvailable(false);
    EXPECT_FALSE(printer.assign());
    EXPECT_FALSE(printer.open());
    EXPECT_TRUE(printer.jobs().empty());

    printer.setAvailable(true);
    ASSERT_TRUE(printer.assign());
    ASSERT_TRUE(printer.open());
    EXPECT_FALSE(printer.open()) << "second open of the same job";
    ASSERT_TRUE(printer.close());
    EXPECT_FALSE(printer.close()) << "second close";
    // The refused second open and second close have neither added a job nor removed the first.
    EXPECT_EQ(printer.jobs().size(), 1u);
}

TEST(CapturedPrinter, InstalledAsTheDefaultPrinter) {
    CapturedPrinter printer;
    // The earlier printer is kept so that it can be put back: this one is a local, and leaving it
    // installed would leave a dangling pointer for later users of the default.
    platform::TextPrinter* const before = platform::setPrinter(&printer);
    platform::TextPrinter& p = platform::defaultPrinter();
    ASSERT_TRUE(p.assign());
    p.title("Suchlis");
    ASSERT_TRUE(p.open());
    p.write("Titel, Autor & Verlag");
    p.lineEnd();
    ASSERT_TRUE(p.close());
    // setPrinter() returns the printer it replaces, which shows that this one was installed until
    // now.
    EXPECT_EQ(platform::setPrinter(before), &printer);
    EXPECT_NE(&platform::defaultPrinter(), &printer);
    // Taking the printer out does not touch its jobs, so what was written through the default can
    // still be read here.
    EXPECT_EQ(printer.lastJob().lines(), std::vector<std::string>{"Titel, Autor & Verlag"});
}

}  // namespace
