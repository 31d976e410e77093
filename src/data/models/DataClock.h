#pragma once
// The time the models stamp on what they save. A scene's or sound-pad file's uuid is made from
// its content and this time to the second, so tests that need two saves in the same second
// hold the clock still instead of racing it.
#include <QDateTime>

namespace DataModels {

QDateTime now();

// Holds the models' clock at one moment while it lives (tests only; not thread-safe against
// saves running meanwhile).
class FrozenClock {
public:
    explicit FrozenClock(const QDateTime& at);
    ~FrozenClock();
    FrozenClock(const FrozenClock&) = delete;
    FrozenClock& operator=(const FrozenClock&) = delete;
};

}  // namespace DataModels
