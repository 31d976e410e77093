#pragma once
// The mixer object behind a device id (connected or virtual), for the models that capture and
// recall chunks. The registry lock is held for the look-up only.
#include <QString>

#include <memory>

namespace TK46 {
class TK46AbstractDevice;
}

namespace DataModels {
std::shared_ptr<TK46::TK46AbstractDevice> findMixer(const QString& deviceID);
}  // namespace DataModels
