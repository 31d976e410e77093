/*
 * Turns each parameter change into a plain record that tests can compare and print. Values become
 * tagged text and the change source is flattened to sender and reason, so a record stays usable
 * after the callback's arguments are gone. Tests collect the records with take, which also empties
 * the list.
 */
#pragma once
// A parameter observer that records every report with its source.

#include "mixer/device/ChangeSource.h"
#include "mixer/device/IParameterDBObserver.h"

#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

struct Report {
    Pexa::ParameterKey key;
    std::string value; // "u:5", "s:-1", "t:AB", "invalid"
    void* sender;
    int reason; // -1: no change source

    bool operator==(Report const& o) const
    {
        return key == o.key && value == o.value && sender == o.sender && reason == o.reason;
    }
};

// The prefix keeps the type in the comparison: signed 5 gives "s:5" and unsigned 5 gives "u:5",
// which do not match.
inline std::string show(RVariant const& v)
{
    switch (v.getType()) {
    case RVariant::SINT:
        return "s:" + std::to_string(v.toInt32());
    case RVariant::UINT:
        return "u:" + std::to_string(v.toUInt32());
    case RVariant::STRING:
        return std::string("t:") + v.toString();
    default:
        return "invalid";
    }
}

inline std::ostream& operator<<(std::ostream& os, Report const& r)
{
    return os << "{" << r.key.item << "/" << r.key.channel << " " << r.value << " " << r.sender << " " << r.reason
              << "}";
}

struct DBRecorder : Pexa::IParameterDBObserver {
    void onParameterChanged(Pexa::ParameterKey const& key, RVariant const& value, void* source) override
    {
        // The cast is unchecked, so a non-null source must point to a ChangeSource; null is
        // recorded as sender null and reason -1.
        auto const* cs = static_cast<TK46::ChangeSource const*>(source);
        {
            std::lock_guard<std::mutex> lock(mutex);
            reports.push_back({key, show(value), cs ? cs->sender : nullptr, cs ? static_cast<int>(cs->reason) : -1});
        }
        // Runs after the lock is released, so an action may call take or trigger a further report
        // without deadlocking on the non-recursive mutex.
        if (action) {
            action(key);
        }
    }
    std::vector<Report> take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<Report> r;
        r.swap(reports);
        return r;
    }
    std::mutex mutex;
    std::vector<Report> reports;
    std::function<void(Pexa::ParameterKey const&)> action;
};
