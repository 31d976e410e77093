#pragma once
// Where the built-in update data file lives in the application's resources.
namespace FIRMWAREUPDATE {
constexpr const char* kBuiltInUpdateFile = ":/TKController/FirmwareUpdateData/tk46_0177_9c4037ae_main_v200.udf";
} // namespace FIRMWAREUPDATE
