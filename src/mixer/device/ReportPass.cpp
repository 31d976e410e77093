#include "mixer/device/ReportPass.h"

namespace Pexa {

ReportPass::State& ReportPass::state()
{
    thread_local State s;
    return s;
}

ReportPass::ReportPass() { ++state().depth; }

ReportPass::~ReportPass()
{
    State& s = state();
    if (--s.depth != 0) {
        return;
    }
    // A callback may start a pass of its own, which runs what it asks for itself.
    while (!s.due.empty()) {
        std::vector<std::pair<Callback, void*>> due;
        due.swap(s.due);
        for (auto const& call : due) {
            call.first(call.second);
        }
    }
}

void ReportPass::atEnd(Callback callback, void* context)
{
    State& s = state();
    if (s.depth == 0) {
        callback(context);
        return;
    }
    try {
        s.due.emplace_back(callback, context);
    } catch (...) {
        // Out of memory: better early than never.
        callback(context);
    }
}

} // namespace Pexa
