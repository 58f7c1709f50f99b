// SPDX-License-Identifier: GPL-3.0-or-later
// The system date, through an injectable clock.

#include <QDate>
#include <utility>

#include "platform/platform.h"

namespace platform {

namespace {
class SystemClock : public Clock {
  public:
    SystemDate today() override {
        const QDate d = QDate::currentDate();
        return SystemDate{d.year(), d.month(), d.day(), d.dayOfWeek() % 7};  // 0 = Sunday
    }
};
Clock* current = nullptr;
}  // namespace

Clock* setClock(Clock* c) {
    return std::exchange(current, c);
}

SystemDate GetSystemDate() {
    static SystemClock system;
    return (current ? *current : static_cast<Clock&>(system)).today();
}

}  // namespace platform
