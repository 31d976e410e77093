// Costs of the parameter database's main operations and of the road from a write to the
// message handed to the session.

#include "mixer/device/ChangeSource.h"
#include "mixer/device/ParameterSynchronizer.h"
#include "mixer/device/TK46ParameterDB.h"
#include "mixer/model/SmdItemTable.h"
#include "mixer/params/RQParamAttr.h"
#include "platform/transport/ISession.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace {

Pexa::ParameterKey const kLevel{static_cast<uint16_t>(SmdItem::MicLevel), 0};

// Does what a parameter implementation does on a report: compare the key with its own and
// note a change for its screen.
struct AccessorLike : Pexa::IParameterDBObserver {
    explicit AccessorLike(Pexa::ParameterKey k) : key(k) {}
    void onParameterChanged(Pexa::ParameterKey const& changed, RVariant const&, void*) override
    {
        if (changed.item == key.item) {
            ++pending;
        }
    }
    Pexa::ParameterKey key;
    int pending = 0;
};

// One accessor-like observer per parameter identifier, on the identifier's key.
std::vector<std::unique_ptr<AccessorLike>> attachAccessors(TK46::TK46ParameterDB& db, int count)
{
    std::vector<std::unique_ptr<AccessorLike>> observers;
    for (int i = 0; i < count; ++i) {
        RQParamAttr const& attr = RQ_PARAM_ATTRS_TK46[static_cast<std::size_t>(i) % RQ_PARAM_ATTRS_TK46.size()];
        observers.push_back(std::make_unique<AccessorLike>(
            Pexa::ParameterKey{static_cast<uint16_t>(attr.item), static_cast<uint16_t>(attr.channel)}));
        db.addObserver(observers.back().get());
    }
    return observers;
}

void detach(TK46::TK46ParameterDB& db, std::vector<std::unique_ptr<AccessorLike>>& observers)
{
    for (auto& o : observers) {
        db.removeObserver(o.get());
    }
}

// A notifying write of a changed value: its own report and the walk over every slot.
void BM_SetValueNotify(benchmark::State& state)
{
    TK46::TK46ParameterDB db;
    auto observers = attachAccessors(db, static_cast<int>(state.range(0)));
    uint32_t v = 0;
    for (auto _ : state) {
        v ^= 1;
        benchmark::DoNotOptimize(db.setValue(kLevel, RVariant(10u + v), true, nullptr));
    }
    detach(db, observers);
}
BENCHMARK(BM_SetValueNotify)->Arg(0)->Arg(1)->Arg(418);

void BM_NotifyDirtyParametersClean(benchmark::State& state)
{
    TK46::TK46ParameterDB db;
    db.notifyDirtyParameters(nullptr);
    for (auto _ : state) {
        db.notifyDirtyParameters(nullptr);
    }
}
BENCHMARK(BM_NotifyDirtyParametersClean);

void BM_GetChunkDataComm(benchmark::State& state)
{
    TK46::TK46ParameterDB db;
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.getChunkData("Comm"));
    }
}
BENCHMARK(BM_GetChunkDataComm);

// A mixer's dump arriving: recalled as "Comm", then the report walk, with 418 observers.
// Two dumps that differ in many values are applied in turn so that every round changes
// the image.
void BM_ApplyDump(benchmark::State& state)
{
    TK46::TK46ParameterDB source;
    std::vector<uint8_t> const defaults = source.getChunkData("Comm");
    for (uint16_t item = 0; item <= SMD_MAX_ITEM_NO; ++item) {
        Pexa::ParameterKey const key{item, 0};
        if (source.getValueType(key) == RVariant::UINT) {
            source.setValue(key, source.getMaximum(key), false, nullptr);
        }
    }
    std::vector<uint8_t> const changed = source.getChunkData("Comm");

    TK46::TK46ParameterDB db;
    auto observers = attachAccessors(db, 418);
    int self = 0;
    TK46::ChangeSource recall{&self, TK46::ChangeSource::Recall};
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        if (db.recallChunkData(flip ? changed : defaults, "Comm", &recall)) {
            db.notifyDirtyParameters(&recall);
        }
    }
    detach(db, observers);
}
BENCHMARK(BM_ApplyDump)->Unit(benchmark::kMicrosecond);

// A session that only counts what it is handed and wakes whoever waits for it.
struct CountingSession : Pexa::Communication::ISession {
    std::string const& getDeviceId() const override { return id; }
    Pexa::Communication::InterfaceType getInterfaceType() const override
    {
        return Pexa::Communication::InterfaceType::UsbBulk;
    }
    int32_t sendMessage(Pexa::Communication::AbstractMessage* message) override
    {
        delete message;
        {
            std::lock_guard<std::mutex> lock(mutex);
            ++count;
        }
        cv.notify_all();
        return 0;
    }
    void registerObserver(Pexa::Communication::ISessionObserver*) override {}
    void unregisterObserver(Pexa::Communication::ISessionObserver*) override {}
    bool isActive() const override { return true; }
    void waitFor(uint64_t n)
    {
        std::unique_lock<std::mutex> lock(mutex);
        cv.wait(lock, [&] { return count >= n; });
    }
    std::string id = "bench";
    std::mutex mutex;
    std::condition_variable cv;
    uint64_t count = 0;
};

// The whole road from a user's write to the message handed to the session on the
// synchroniser's thread, with 418 observers on the database.
void BM_WriteToSession(benchmark::State& state)
{
    TK46::TK46ParameterDB db;
    auto observers = attachAccessors(db, 418);
    CountingSession session;
    uint64_t expected = 1; // the dump request
    {
        TK46::ParameterSynchronizer sync(&db);
        sync.setSession(&session);
        uint32_t v = 0;
        for (auto _ : state) {
            v ^= 1;
            db.setValue(kLevel, RVariant(10u + v), true, nullptr);
            session.waitFor(++expected);
        }
        sync.setSession(nullptr);
    }
    detach(db, observers);
}
BENCHMARK(BM_WriteToSession)->UseRealTime();

} // namespace
