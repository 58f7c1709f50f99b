// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QObject>
#include <QThread>
#include <memory>
#include <utility>

#include "platform/impl.h"
#include "platform/platform.h"

namespace platform {

std::atomic<int> backgroundRunning{0};
std::function<void()> beforeBackgroundWork;

struct Background::Impl {
    std::unique_ptr<QThread> thread;
    // Lives in the event loop's thread: the thread's end is taken in there.
    std::unique_ptr<QObject> receiver = std::make_unique<QObject>();
    std::function<void()> done;

    // The work has returned: the window looks as before, and done takes its result.
    void deliver() {
        if (!thread) return;
        thread->wait();
        thread.reset();
        --backgroundRunning;
        ClearStatusMessage();
        QApplication::restoreOverrideCursor();
        if (auto f = std::exchange(done, nullptr)) f();
    }
};

Background::Background() : d(std::make_unique<Impl>()) {}

Background::~Background() {
    if (!d->thread) return;
    d->thread->wait();
    --backgroundRunning;
    ClearStatusMessage();
    QApplication::restoreOverrideCursor();
}

bool Background::start(std::function<void()> work, std::function<void()> done,
                       std::string_view what) {
    if (d->thread) return false;
    auto thread = std::unique_ptr<QThread>(QThread::create([work = std::move(work)] {
        if (beforeBackgroundWork) beforeBackgroundWork();
        work();
    }));
    QObject::connect(
        thread.get(), &QThread::finished, d->receiver.get(), [impl = d.get()] { impl->deliver(); },
        Qt::QueuedConnection);
    d->done = std::move(done);
    ShowStatusMessage(what);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    ++backgroundRunning;
    d->thread = std::move(thread);
    d->thread->start();
    if (!d->thread->isRunning() && !d->thread->isFinished()) {
        // No thread: the window is as it was, and the caller does the work itself.
        d->thread.reset();
        --backgroundRunning;
        ClearStatusMessage();
        QApplication::restoreOverrideCursor();
        d->done = nullptr;
        return false;
    }
    return true;
}

bool Background::running() const {
    return d->thread != nullptr;
}

void Background::finish() {
    d->deliver();
}

}  // namespace platform
