// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The steps a document can be taken back and forward through, kept on Qt's undo stack.
// A step is pushed once it has been done, so push records it without doing it again;
// undo and redo then run its two halves. Names are Windows-1252 texts, as every text
// that crosses the platform layer.

#include <cstddef>
#include <functional>
#include <memory>

#include "platform/platform.h"

class QUndoStack;

namespace platform {

class UndoStack {
  public:
    // At most limit steps are kept (0: no limit), and, beside the newest, only as many
    // as hold at most byteBudget bytes between them (0: no budget); the oldest goes
    // first.
    explicit UndoStack(int limit = 0, std::size_t byteBudget = 0);
    ~UndoStack();
    UndoStack(const UndoStack&) = delete;
    UndoStack& operator=(const UndoStack&) = delete;

    // Records a step that has just been done: undo takes it back, redo does it again.
    // Steps that were undone are dropped, and with them whatever their functions hold.
    // A step that does not mark the document as changed (a new order of the same
    // contents, say) leaves the clean state within reach: see atCleanContent.
    // bytes is what the step's functions hold, for the budget.
    void push(Text name, std::function<void()> undo, std::function<void()> redo,
              bool marksChanged = true, std::size_t bytes = 0);

    bool canUndo() const;
    bool canRedo() const;
    // The name of the step that undo / redo would run; empty when there is none.
    Text undoText() const;
    Text redoText() const;
    void undo();
    void redo();

    // Steps kept, and how many of them are done.
    int count() const;
    int index() const;
    // Drops every step.
    void clear();

    // The document is as it was saved now: undoing or redoing back to here is clean.
    void setClean();
    // No state of the stack is the saved one any more (the document changed in a way
    // that no step takes back).
    void resetClean();
    bool isClean() const;
    // Whether the document holds what it held when it was last made clean: at the clean
    // state itself, or apart from it only by steps that do not mark it changed. False
    // while no state is the clean one.
    bool atCleanContent() const;

  private:
    void keepWithinBudget();

    std::unique_ptr<QUndoStack> d;
    std::size_t byteBudget_;
};

}  // namespace platform
