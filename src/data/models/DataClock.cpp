#include "data/models/DataClock.h"

#include <atomic>

namespace DataModels {
namespace {
// Milliseconds since the epoch, or -1 for the system clock.
std::atomic<qint64> g_frozenAt{-1};
}  // namespace

QDateTime now()
{
    const qint64 at = g_frozenAt.load();
    return at < 0 ? QDateTime::currentDateTime() : QDateTime::fromMSecsSinceEpoch(at);
}

FrozenClock::FrozenClock(const QDateTime& at) { g_frozenAt.store(at.toMSecsSinceEpoch()); }
FrozenClock::~FrozenClock() { g_frozenAt.store(-1); }

}  // namespace DataModels
