// The system date, through an injectable clock.

#include <QDate>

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

void setClock(Clock* c) {
    current = c;
}

SystemDate GetSystemDate() {
    static SystemClock system;
    return (current ? *current : static_cast<Clock&>(system)).today();
}

}  // namespace platform
