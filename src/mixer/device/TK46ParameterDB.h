#pragma once
// The parameter database of one mixer object: its own mixer image behind the model facade,
// read and written as tagged values by key, with observers of every single change and of
// every whole chunk recalled. One recursive lock serialises every access to the image;
// observers run on the writer's thread with that lock held.

#include "mixer/device/IParameterDB.h"
#include "mixer/device/ITK46ParameterDBObserver.h"
#include "platform/Observers.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CsmdApi;
struct T_SMD_ITEM;

namespace TK46 {

class TK46ParameterDB : public Pexa::IParameterDB {
public:
    // Recursive, so that an observer may write other values or add and remove observers
    // from inside a notification on the same thread.
    using ParameterObservers = Observers<Pexa::IParameterDBObserver, std::recursive_mutex>;
    using ChunkObservers = Observers<ITK46ParameterDBObserver, std::mutex>;

    // The image starts at the mixer defaults.
    TK46ParameterDB();
    // Every observer must have unregistered before.
    ~TK46ParameterDB() override;
    TK46ParameterDB(TK46ParameterDB const&) = delete;
    TK46ParameterDB& operator=(TK46ParameterDB const&) = delete;

    // Descriptor reads: no lock.
    uint32_t getValueType(Pexa::ParameterKey const& key) const override;
    uint32_t getValueSize(Pexa::ParameterKey const& key) const override;
    uint16_t getChannelCount(Pexa::ParameterKey const& key) const override;
    RVariant getInitialValue(Pexa::ParameterKey const& key) const override;
    RVariant getMinimum(Pexa::ParameterKey const& key) const override;
    RVariant getMaximum(Pexa::ParameterKey const& key) const override;
    bool isValid(Pexa::ParameterKey const& key) const override;

    RVariant getValue(Pexa::ParameterKey const& key) const override;
    std::vector<RVariant> getValues(std::vector<Pexa::ParameterKey> const& keys) const override;
    // With notify, reports the key itself with source, then everything else the write changed
    // with a source of its own, {null, SideEffect}.
    SetResult setValue(Pexa::ParameterKey const& key, RVariant const& value, bool notify, void* source) override;
    // Pairs that are refused are skipped; with notify, every change is reported with source.
    void setValues(KeyValues const& values, bool notify, void* source) override;
    // Reports, with source, every element changed since it was last reported.
    void notifyDirtyParameters(void* source) override;
    void addObserver(Pexa::IParameterDBObserver* observer) override;
    void removeObserver(Pexa::IParameterDBObserver* observer) override;
    void addItemObserver(uint16_t item, Pexa::IParameterDBObserver* observer) override;
    void removeItemObserver(uint16_t item, Pexa::IParameterDBObserver* observer) override;

    // The named chunk of the image in chunk-file form; empty for an unknown name or a failure.
    std::vector<uint8_t> getChunkData(char const* chunkName);
    // Writes a chunk-file image into the image and tells the chunk observers. The changed
    // elements stay dirty: callers that want the parameter observers told walk afterwards.
    bool recallChunkData(std::vector<uint8_t> const& data, char const* chunkName, void* source);

    // Holds the image's lock, so that a run of calls on this thread sees no other writer in
    // between. Declare a ReportPass before it, so that the run's reports end after it.
    std::unique_lock<std::recursive_mutex> hold() const { return std::unique_lock<std::recursive_mutex>(m_lock); }

    // The users of the chunk observers add and remove themselves here.
    ChunkObservers& chunkObservers() { return m_chunkObservers; }

    // Copies the whole image into target, holding this lock and then target's, so that no
    // reader of either sees a half-copied image. Nothing is reported.
    void copyImageTo(TK46ParameterDB& target) const;

private:
    T_SMD_ITEM const* validItem(Pexa::ParameterKey const& key) const;
    uint32_t elementCount(T_SMD_ITEM const* item, uint16_t channel) const;
    RVariant readElement(Pexa::ParameterKey const& key) const;
    SetResult writeElement(Pexa::ParameterKey const& key, RVariant const& value);
    RVariant descriptorValue(Pexa::ParameterKey const& key, uint32_t mode) const;
    // Tells the key's item observers, then every other observer.
    void tell(Pexa::ParameterKey const& key, RVariant const& value, void* source);

    std::unique_ptr<uint8_t[]> m_image;
    std::unique_ptr<CsmdApi> m_api;
    ParameterObservers m_observers;
    // By item number, made on the item's first observer; guarded by m_itemObserversLock.
    using ItemObservers = Observers<Pexa::IParameterDBObserver, ObserversNoLock>;
    std::vector<std::unique_ptr<ItemObservers>> m_itemObservers;
    std::recursive_mutex m_itemObserversLock;
    ChunkObservers m_chunkObservers;
    mutable std::recursive_mutex m_lock;
};

} // namespace TK46
