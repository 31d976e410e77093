/*
 * Turns each received message into one short line of text, so that a test can wait for messages or
 * count them by prefix. onReceived appends to the list under the mutex and then wakes waiters,
 * while waitFor, count and texts read the same list under that mutex, so messages may arrive on
 * another thread than the test's. Texts are never removed: counts cover the whole life of the log,
 * across all sessions it observes.
 */
#pragma once
// A session to a simulated mixer over the stand-in driver, with the application's translator,
// and an observer that keeps a text of every message received.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "mixer/protocol/TK46MessageTranslator.h"
#include "platform/transport/ISessionObserver.h"

namespace simusb_test {

class MessageLog : public Pexa::Communication::ISessionObserver {
public:
    int32_t onReceived(Pexa::Communication::AbstractMessage const& message) override
    {
        // The cast checks nothing at run time, so the observed session's translator must produce
        // TK46Message objects.
        const auto& m = static_cast<TK46::TK46Message const&>(message);
        std::ostringstream s;
        // std::hex stays in force for the whole stream, so the integers below are hexadecimal too:
        // a value of 99 is logged as 63.
        s << std::hex << m.messageType();
        if (auto* p = TK46::message_cast<TK46::TK46WriteParamMessage>(m))
            s << ':' << p->itemNumber << '/' << p->channel << '/' << p->elementIndex << '=' << p->value;
        if (auto* v = TK46::message_cast<TK46::TK46FirmwareVersionResponseMessage>(m))
            for (auto& e : v->versions) s << ':' << e.first << '=' << e.second;
        if (auto* d = TK46::message_cast<TK46::TK46SyncResponseMessage>(m))
            s << ':' << std::string(reinterpret_cast<const char*>(d->data.get()), 6);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_texts.push_back(s.str());
        }
        m_cv.notify_all();
        return 0;
    }

    // Waits up to five seconds until `count` messages start with `prefix`.
    bool waitFor(const std::string& prefix, size_t count = 1)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // The predicate runs with m_lock held, so it must use countLocked; count would lock the
        // same non-recursive mutex again. It is also tested before sleeping, so messages already
        // logged count.
        return m_cv.wait_for(lock, std::chrono::seconds(5), [&] { return countLocked(prefix) >= count; });
    }
    size_t count(const std::string& prefix)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return countLocked(prefix);
    }
    std::vector<std::string> texts()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_texts;
    }

private:
    // The caller must hold m_lock.
    size_t countLocked(const std::string& prefix) const
    {
        size_t n = 0;
        // A short prefix matches longer types too: "1" also counts "1000", while "1:" does not.
        for (auto& t : m_texts) n += t.compare(0, prefix.size(), prefix) == 0;
        return n;
    }
    std::mutex m_lock;
    std::condition_variable m_cv;
    std::vector<std::string> m_texts;
};

} // namespace simusb_test
