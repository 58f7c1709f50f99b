// SPDX-License-Identifier: GPL-3.0-or-later
// The undo stack's byte budget: the oldest steps go when the steps hold too much, and
// the saved state stays where it was among the steps kept.

#include "platform/undo.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// Steps that add and take back one letter of a document; each holds 40 bytes.
struct Document {
    std::string text;
    UndoStack steps{0, 100};
    void type(char c) {
        text += c;
        steps.push(
            Text(1, c), [this] { text.pop_back(); }, [this, c] { text += c; }, true, 40);
    }
};

TEST(UndoBudget, TheOldestStepsGoAndTheRestStillUndoAndRedo) {
    Document d;
    d.steps.setClean();  // saved before any step: that state goes with the first step
    d.type('a');
    d.type('b');
    d.steps.setClean();  // saved after "ab"
    d.type('c');
    d.type('d');
    // 160 bytes held: the two oldest go.
    EXPECT_EQ(d.steps.count(), 2);
    EXPECT_EQ(d.steps.undoText(), "d");
    d.steps.undo();
    d.steps.undo();
    EXPECT_EQ(d.text, "ab");
    EXPECT_FALSE(d.steps.canUndo());
    EXPECT_TRUE(d.steps.isClean());
    d.steps.redo();
    EXPECT_EQ(d.text, "abc");
    EXPECT_FALSE(d.steps.isClean());
    d.steps.redo();
    EXPECT_EQ(d.text, "abcd");

    // The saved state among the steps dropped: no state is the saved one any more.
    d.type('e');
    d.type('f');
    EXPECT_EQ(d.steps.count(), 2);
    d.steps.undo();
    d.steps.undo();
    EXPECT_EQ(d.text, "abcd");
    EXPECT_FALSE(d.steps.isClean());
    EXPECT_FALSE(d.steps.atCleanContent());
}

TEST(UndoBudget, ANewestStepOverTheBudgetIsKeptAlone) {
    Document d;
    d.type('a');
    d.steps.push(
        Text("gross"), [] {}, [] {}, true, 1000);
    EXPECT_EQ(d.steps.count(), 1);
    EXPECT_EQ(d.steps.undoText(), "gross");
}

}  // namespace
}  // namespace platform
