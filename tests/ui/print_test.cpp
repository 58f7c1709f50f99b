// SPDX-License-Identifier: GPL-3.0-or-later
// Printing as a whole command: menu, print dialog, the job on the printer.
#include <gtest/gtest.h>

#include "platform/capturedprinter.h"
#include "tests/ui/program.h"

namespace uitest {
namespace {

class PrintCommand : public Program {
  protected:
    void SetUp() override {
        Program::SetUp();
        previous = platform::setPrinter(&drucker);
    }
    void TearDown() override {
        platform::setPrinter(previous);
        Program::TearDown();
    }
    platform::CapturedPrinter drucker;
    platform::TextPrinter* previous = nullptr;
};

TEST_F(PrintCommand, TheMenuCommandPrintsTheWholeListAndChangesNothing) {
    openCatalogue(
        catalogue("b.lit", "pw", {book("Alpha", "Meier", "Nord"), book("Beta", "Schulz")}), "pw");
    ASSERT_NE(window(), nullptr);
    ASSERT_TRUE(enabled(ids::cm_drucken));
    person.expectDialog("Drucken").press(ids::id_Ok);
    command(ids::cm_drucken);
    EXPECT_TRUE(person.done());
    ASSERT_EQ(drucker.jobs().size(), 1u);
    EXPECT_EQ(drucker.lastJob().title, "Gesamt");
    EXPECT_EQ(drucker.lastJob().lines(),
              (std::vector<std::string>{"Titel, Autor & Verlag", "Alpha  Meier  Nord",
                                        "Beta  Schulz  "}));
    EXPECT_TRUE(shown().flag.filesaved);
}

}  // namespace
}  // namespace uitest
