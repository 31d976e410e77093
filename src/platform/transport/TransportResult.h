#pragma once
#include <cstdint>

namespace Pexa::Communication {

// Result codes of the session layer; 0 is success, the top bit marks a failure.
namespace Result {
constexpr int32_t Ok = 0;
constexpr int32_t Fail = static_cast<int32_t>(0x80000000u);
constexpr int32_t Busy = static_cast<int32_t>(0x80000003u);
constexpr int32_t NotConnected = static_cast<int32_t>(0x80000081u);
constexpr int32_t SendFailure = static_cast<int32_t>(0x80000085u);
} // namespace Result

} // namespace Pexa::Communication
