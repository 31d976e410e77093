#pragma once
// Heavy work made of independent pieces (deflating or extracting the files of a pack) spread
// over a few threads, so the user does not wait for one core to do it all.
#include <functional>

namespace DataModels {

// Calls job(i) once for every i in [0, count) and returns when every call has ended. The
// calls run on up to one thread per core, the caller's among them, so job must be safe to run
// side by side for different i and must not touch objects tied to the caller's thread. When
// no thread can be started, the caller runs them all. False when a call threw; the calls
// not yet started then do not run.
[[nodiscard]] bool forEachInParallel(int count, const std::function<void(int)>& job);

}  // namespace DataModels
