#pragma once
// The span in which one database write tells its observers, on the writer's thread. An
// observer that hands its news to another thread can wait for the end of the pass and hand
// everything over in one go; the end comes once the outermost pass on the thread is over,
// after the database's lock is released.

#include <utility>
#include <vector>

namespace Pexa {

class ReportPass {
public:
    ReportPass();
    ~ReportPass();
    ReportPass(ReportPass const&) = delete;
    ReportPass& operator=(ReportPass const&) = delete;

    using Callback = void (*)(void* context);
    // Runs callback(context) at the end of the calling thread's outermost pass, or at once
    // outside any pass. Callbacks run in the order they were asked for.
    static void atEnd(Callback callback, void* context);

private:
    struct State {
        int depth = 0;
        std::vector<std::pair<Callback, void*>> due;
    };
    static State& state();
};

} // namespace Pexa
