/*
 * Closes the loop inside one process: what the session sends goes through one translator into the
 * simulator, and what the simulator emits goes through a second translator back to the session.
 * The directions keep separate translators and locks because with Later they run on different
 * threads. The session is borrowed and must outlive the peer.
 */
#pragma once
// The simulated TK46 with its loader behind a FakeSession: the host's messages are framed
// by the application's translator and handed to the simulator, whose frames come back
// decoded to the session's observers, either inside sendMessage (a mixer quicker than the
// sender) or from a thread of their own (as a session's worker delivers them).
#include "mixer_device/FakeSession.h"

#include "mixer/protocol/TK46MessageTranslator.h"
#include "sim/tk46/SimFlashEngine.h"
#include "sim/tk46/SimTK46.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

class SimPeer {
public:
    enum class Replies { Inside, Later };

    SimPeer(FakeSession& session, Replies replies, TK46Sim::SimMode mode = TK46Sim::SimMode::Update)
        : m_session(session), m_replies(replies)
    {
        sim.setMode(mode);
        sim.setUpdateEngine(&engine);
        sim.setRestartHook([this](TK46Sim::SimMode next) {
            // The mode is stored before the count goes up, so a test that has seen restarts reach
            // 1 can read the mode of that restart.
            restartMode = next;
            ++restarts;
        });
        sim.setSink([this](const uint8_t* bytes, size_t length) { fromMixer(bytes, length); });
        if (replies == Replies::Later) m_worker = std::thread([this] { run(); });
        session.onSent = [this](Pexa::Communication::AbstractMessage const& m) { fromHost(m); };
    }

    ~SimPeer()
    {
        // Teardown follows the data: no new host messages, then the worker is stopped and joined,
        // and last the sink goes, since its lambda holds this.
        m_session.onSent = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_worker.joinable()) m_worker.join();
        sim.setSink(nullptr);
    }

    TK46Sim::SimTK46 sim;
    TK46Sim::SimFlashEngine engine;
    std::atomic<int> restarts{0};
    std::atomic<TK46Sim::SimMode> restartMode{TK46Sim::SimMode::Normal};

private:
    void fromHost(Pexa::Communication::AbstractMessage const& m)
    {
        std::vector<uint8_t> frame;
        {
            std::lock_guard<std::mutex> lock(m_encodeLock);
            // A message that cannot be encoded is dropped silently. The lock ends before the
            // simulator is called: with Inside the reply arrives during that call, and an observer
            // that answers it enters fromHost again.
            if (m_encoder.encode(const_cast<Pexa::Communication::AbstractMessage&>(m), frame) != 0) return;
        }
        sim.onHostBytes(frame.data(), frame.size());
    }

    void fromMixer(const uint8_t* bytes, size_t length)
    {
        if (m_replies == Replies::Inside) {
            deliver(std::vector<uint8_t>(bytes, bytes + length));
            return;
        }
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_queue.emplace_back(bytes, bytes + length);
        }
        m_wake.notify_all();
    }

    void deliver(std::vector<uint8_t> bytes)
    {
        std::list<Pexa::Communication::AbstractMessage*> messages;
        {
            std::lock_guard<std::mutex> lock(m_decodeLock);
            m_rx.insert(m_rx.end(), bytes.begin(), bytes.end());
            m_decoder.decode(m_rx, messages);
        }
        for (auto* m : messages) {
            // The message is freed right after this call, so a reference to it must not be kept.
            m_session.deliver(*m);
            delete m;
        }
    }

    void run()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            // Stop wins over a filled queue: frames still waiting are dropped.
            if (m_stop) return;
            std::vector<uint8_t> bytes = std::move(m_queue.front());
            m_queue.pop_front();
            // Released during delivery, because an observer that sends can make the simulator
            // queue a reply, which needs this same non-recursive mutex.
            lock.unlock();
            deliver(std::move(bytes));
            lock.lock();
        }
    }

    FakeSession& m_session;
    const Replies m_replies;
    std::mutex m_encodeLock;
    TK46::TK46MessageTranslator m_encoder;
    std::mutex m_decodeLock;
    TK46::TK46MessageTranslator m_decoder;
    std::vector<uint8_t> m_rx;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::vector<uint8_t>> m_queue;
    bool m_stop = false;
    std::thread m_worker;
};
