// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/undo.h"

#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>
#include <utility>

#include "platform/impl.h"

namespace platform {

namespace {

class Step : public QUndoCommand {
  public:
    Step(Text name, std::function<void()> undo, std::function<void()> redo, bool marksChanged)
        : name_(std::move(name)),
          undo_(std::move(undo)),
          redo_(std::move(redo)),
          marksChanged_(marksChanged) {
        setText(toQt(name_));
    }
    void undo() override { undo_(); }
    void redo() override {
        // QUndoStack runs a pushed command once; the step has been done already.
        if (pushed_) {
            pushed_ = false;
            return;
        }
        redo_();
    }
    const Text& name() const { return name_; }
    bool marksChanged() const { return marksChanged_; }

  private:
    Text name_;
    std::function<void()> undo_, redo_;
    bool marksChanged_;
    bool pushed_ = true;
};

const Step* stepAt(const QUndoStack& s, int i) {
    return i >= 0 && i < s.count() ? static_cast<const Step*>(s.command(i)) : nullptr;
}

}  // namespace

UndoStack::UndoStack(int limit) : d(std::make_unique<QUndoStack>()) {
    d->setUndoLimit(std::max(0, limit));
}

UndoStack::~UndoStack() = default;

void UndoStack::push(Text name, std::function<void()> undo, std::function<void()> redo,
                     bool marksChanged) {
    d->push(new Step(std::move(name), std::move(undo), std::move(redo), marksChanged));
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
