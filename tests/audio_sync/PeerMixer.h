#pragma once
// The mixer's sound-pad side in small, over a FakeSession and a real parameter database: it
// takes what the synchroniser sends and answers on a thread of its own, as a session worker
// would (the database written with the mixer's reports, sample pieces delivered under the
// session lock). Switches make it misbehave.

#include "mixer_device/FakeSession.h"

#include "audio/BinaryArray.h"
#include "mixer/device/TK46ParameterDB.h"
#include "mixer/protocol/TK46Message.h"

#include <QByteArray>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class PeerMixer {
public:
    PeerMixer(FakeSession& session, TK46::TK46ParameterDB& db) : m_session(session), m_db(db)
    {
        session.onSent = [this](Pexa::Communication::AbstractMessage const& m) { onSent(m); };
        m_thread = std::thread([this] { run(); });
    }
    ~PeerMixer()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    std::atomic<bool> echo{true};             // report each accepted sound-pad state request
    std::atomic<int> faultPad{-1};            // the download switches below hit this pad only (-1: all)
    std::atomic<bool> sendPieces{true};       // send the pad after a download request
    std::atomic<bool> ignoreDownload{false};  // a download request goes unanswered
    std::atomic<bool> discardUpload{false};   // an upload is saved (6) and dropped: back at idle, pad unchanged
    std::function<void()> beforeSave;         // mixer thread, when an upload has arrived whole
    std::atomic<bool> backToIdle{true};       // return to idle after a download
    std::atomic<int> dropPiece{-1};           // this piece of a download is never sent
    std::atomic<uint32_t> pieceSize{7168};    // download piece size (a multiple of 7)
    std::atomic<int> strayPad{-1};            // a piece of this pad goes before each real one
    std::atomic<bool> wrongHash{false};       // after an upload, report a checksum one off
    std::atomic<uint32_t> savedStatus{2};     // pad status reported after an upload
    std::function<void(TK46::TK46SampleDataMessage const&)> onPiece; // worker thread, per upload piece

    // The mixer's pad, reported to the host as its status and checksum.
    void setPad(int pad, QByteArray const& bytes)
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_pads[pad] = bytes;
        }
        report(151, pad, bytes.isEmpty() ? 0 : 2);
        report(152, pad, BinaryArray::checksum(bytes) & 0x7FFFFFFF);
    }
    QByteArray pad(int pad) const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_pads[pad];
    }
    std::vector<uint32_t> stateRequests() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_requests;
    }
    // The pads of the upload pieces received, in order.
    std::vector<int> uploadPads() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_piecePads;
    }
    // Sizes of the upload pieces received, in order.
    std::vector<uint32_t> uploadPieces() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_pieceSizes;
    }
    // Runs f on the mixer's thread, after what is queued.
    void post(std::function<void()> f)
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_queue.push_back(std::move(f));
        }
        m_wake.notify_all();
    }
    // Waits until everything posted so far has run.
    void drain()
    {
        auto done = std::make_shared<std::promise<void>>();
        auto f = done->get_future();
        post([done] { done->set_value(); });
        f.wait_for(std::chrono::seconds(20));
    }
    // The mixer's report of one item, as the parameter synchroniser writes it.
    void report(uint16_t item, int channel, uint32_t value)
    {
        Pexa::ParameterKey const key{item, static_cast<uint16_t>(channel)};
        RVariant v;
        if (m_db.getValueType(key) == RVariant::SINT) {
            v.setInt32(static_cast<int32_t>(value));
        } else {
            v.setUInt32(value);
        }
        m_db.setValue(key, v, true, nullptr);
    }
    void deliverPiece(uint8_t pad, uint8_t index, uint32_t total, QByteArray const& bytes)
    {
        TK46::OwnedBytes data(new uint8_t[bytes.size() == 0 ? 1 : bytes.size()]);
        std::memcpy(data.get(), bytes.constData(), static_cast<size_t>(bytes.size()));
        TK46::TK46SampleDataMessage piece(pad, index, total, std::move(data), static_cast<uint32_t>(bytes.size()));
        m_session.deliver(piece);
    }

private:
    void onSent(Pexa::Communication::AbstractMessage const& message)
    {
        auto const& tk = dynamic_cast<TK46::TK46Message const&>(message);
        if (auto const* p = TK46::message_cast<TK46::TK46WriteParamMessage>(tk)) {
            if (p->itemNumber != 159) return;
            uint32_t const value = p->value;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                m_requests.push_back(value);
            }
            post([this, value] { onStateRequest(value); });
        } else if (auto const* s = TK46::message_cast<TK46::TK46SampleDataMessage>(tk)) {
            if (onPiece) onPiece(*s);
            QByteArray bytes(reinterpret_cast<char const*>(s->data.get()), static_cast<int>(s->size));
            uint8_t const pad = s->pad, index = s->pieceIndex;
            uint32_t const total = s->totalSize;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                m_pieceSizes.push_back(s->size);
                m_piecePads.push_back(pad);
            }
            post([this, pad, index, total, bytes] { onUploadPiece(pad, index, total, bytes); });
        }
    }

    void onStateRequest(uint32_t value)
    {
        if (!echo) return;
        uint32_t const code = value & 0xFF;
        int const pad = static_cast<int>(value >> 8);
        bool const hit = faultPad < 0 || faultPad == pad;
        if (code == 3 && hit && ignoreDownload) return;
        report(159, 0, value);
        if (code == 4) {
            m_upload.clear();
            return;
        }
        if (code != 3) return;
        if (sendPieces || !hit) {
            QByteArray const bytes = this->pad(pad);
            uint32_t const size = pieceSize;
            uint32_t const total = static_cast<uint32_t>(bytes.size());
            uint32_t index = 0;
            for (uint32_t at = 0; at < total; at += size, ++index) {
                if (hit && strayPad >= 0) deliverPiece(static_cast<uint8_t>(strayPad.load()), static_cast<uint8_t>(index), total, bytes.mid(static_cast<int>(at), static_cast<int>(size)));
                if (hit && static_cast<int>(index) == dropPiece) continue;
                deliverPiece(static_cast<uint8_t>(pad), static_cast<uint8_t>(index), total,
                             bytes.mid(static_cast<int>(at), static_cast<int>(size)));
            }
        }
        if (backToIdle || !hit) report(159, 0, 1);
    }

    void onUploadPiece(uint8_t pad, uint8_t index, uint32_t total, QByteArray const& bytes)
    {
        if (index == 0 && m_upload.size() >= static_cast<int>(total)) m_upload.clear();
        m_upload.append(bytes);
        if (static_cast<uint32_t>(m_upload.size()) < total) return;
        m_upload.truncate(static_cast<int>(total));
        if (beforeSave) beforeSave();
        if (discardUpload) {
            report(159, 0, 6);
            report(159, 0, 1);
            m_upload.clear();
            return;
        }
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_pads[pad] = m_upload;
        }
        report(159, 0, 6);
        report(151, pad, savedStatus);
        report(152, pad, (BinaryArray::checksum(m_upload) + (wrongHash ? 1 : 0)) & 0x7FFFFFFF);
        report(159, 0, 1);
        m_upload.clear();
    }

    void run()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;) {
            m_wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_stop || !m_queue.empty(); });
            if (m_stop) return;
            while (!m_queue.empty()) {
                auto f = std::move(m_queue.front());
                m_queue.pop_front();
                lock.unlock();
                f();
                lock.lock();
            }
        }
    }

    FakeSession& m_session;
    TK46::TK46ParameterDB& m_db;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    bool m_stop = false;
    std::array<QByteArray, 6> m_pads;
    std::vector<uint32_t> m_requests;
    std::vector<uint32_t> m_pieceSizes;
    std::vector<int> m_piecePads;
    QByteArray m_upload; // mixer thread
    std::thread m_thread;
};
