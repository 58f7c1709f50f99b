// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/undo.h"

#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>
#include <memory>
#include <utility>

#include "platform/impl.h"

namespace platform {

namespace {

// What a step is made of, shared with its successor on a new stack when old steps go.
struct StepContent {
    Text name;
    std::function<void()> undo, redo;
    bool marksChanged;
    std::size_t bytes;
};

class Step : public QUndoCommand {
  public:
    explicit Step(std::shared_ptr<const StepContent> content) : content_(std::move(content)) {
        setText(toQt(content_->name));
    }
    void undo() override { content_->undo(); }
    void redo() override {
        // QUndoStack runs a pushed command once; the step has been done already.
        if (pushed_) {
            pushed_ = false;
            return;
        }
        content_->redo();
    }
    const Text& name() const { return content_->name; }
    bool marksChanged() const { return content_->marksChanged; }
    std::size_t bytes() const { return content_->bytes; }
    const std::shared_ptr<const StepContent>& content() const { return content_; }

  private:
    std::shared_ptr<const StepContent> content_;
    bool pushed_ = true;
};

const Step* stepAt(const QUndoStack& s, int i) {
    return i >= 0 && i < s.count() ? static_cast<const Step*>(s.command(i)) : nullptr;
}

}  // namespace

UndoStack::UndoStack(int limit, std::size_t byteBudget)
    : d(std::make_unique<QUndoStack>()), byteBudget_(byteBudget) {
    d->setUndoLimit(std::max(0, limit));
}

UndoStack::~UndoStack() = default;

void UndoStack::push(Text name, std::function<void()> undo, std::function<void()> redo,
                     bool marksChanged, std::size_t bytes) {
    d->push(new Step(std::make_shared<const StepContent>(
        StepContent{std::move(name), std::move(undo), std::move(redo), marksChanged, bytes})));
    keepWithinBudget();
}

void UndoStack::keepWithinBudget() {
    if (byteBudget_ == 0) return;
    std::size_t total = 0;
    for (int i = 0; i < d->count(); ++i) total += stepAt(*d, i)->bytes();
    int drop = 0;
    while (total > byteBudget_ && drop < d->count() - 1) total -= stepAt(*d, drop++)->bytes();
    if (drop == 0) return;
    // Qt's stack lets go of its oldest steps only by its count: the steps kept move to a
    // new one. Right after a push every step is done, so they are all pushed as done;
    // the saved state stays where it was among them, or is gone with the steps dropped.
    const int clean = d->cleanIndex() - drop;
    auto kept = std::make_unique<QUndoStack>();
    kept->setUndoLimit(d->undoLimit());
    for (int i = drop; i < d->count(); ++i) {
        if (i - drop == clean) kept->setClean();
        kept->push(new Step(stepAt(*d, i)->content()));
    }
    if (kept->count() == clean) kept->setClean();
    // A new stack counts as saved at its start.
    if (clean < 0) kept->resetClean();
    d = std::move(kept);
}

bool UndoStack::canUndo() const {
    return d->canUndo();
}

bool UndoStack::canRedo() const {
    return d->canRedo();
}

Text UndoStack::undoText() const {
    const Step* s = stepAt(*d, d->index() - 1);
    return s != nullptr ? s->name() : Text();
}

Text UndoStack::redoText() const {
    const Step* s = stepAt(*d, d->index());
    return s != nullptr ? s->name() : Text();
}

void UndoStack::undo() {
    d->undo();
}

void UndoStack::redo() {
    d->redo();
}

int UndoStack::count() const {
    return d->count();
}

int UndoStack::index() const {
    return d->index();
}

void UndoStack::clear() {
    d->clear();
}

void UndoStack::setClean() {
    d->setClean();
}

void UndoStack::resetClean() {
    d->resetClean();
}

bool UndoStack::isClean() const {
    return d->isClean();
}

bool UndoStack::atCleanContent() const {
    const int clean = d->cleanIndex();
    if (clean < 0) return false;
    const int now = d->index();
    for (int i = std::min(clean, now); i < std::max(clean, now); ++i)
        if (stepAt(*d, i)->marksChanged()) return false;
    return true;
}

}  // namespace platform
