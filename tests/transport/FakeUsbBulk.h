/*
 * The fakes form a chain: FakeBulk lists records and opens its single FakeDevice, which in turn
 * hands out its FakePorts. Result fields set by a test decide what the calls return, while
 * counters, stored observers and logs show afterwards what a proxy did. The test owns the objects;
 * reference counts are only recorded and never end a lifetime.
 */
#pragma once
// Synchronous stand-ins for the driver interfaces, for testing the proxies' own logic: they
// count references and log the calls the proxies make.

#include "platform/transport/IUsbBulk.h"

#include <memory>
#include <string>
#include <vector>

namespace tktest {

// The count starts at 0 and Release deletes nothing, so refs can still be read once a proxy is
// gone. One release too many shows as a negative count.
template <class Interface>
struct FakeCom : Interface {
    int32_t QueryInterface(R_GUID, void** result) override
    {
        *result = nullptr;
        return kUsbBulkErrNoInterface;
    }
    uint32_t AddRef() override { return uint32_t(++refs); }
    uint32_t Release() override
    {
        log->push_back(name + ".Release");
        return uint32_t(--refs);
    }
    int refs = 0;
    std::string name;
    // Shared, so that several fakes can write to one log and the order of calls across objects can
    // be checked.
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
};

struct FakePort : FakeCom<IUsbBulkPort> {
    int32_t SetObserver(uint32_t mask, IUsbBulkPortObserver* o) override
    {
        log->push_back(name + ".SetObserver(" + std::to_string(mask) + ")");
        observer = o;
        return 0;
    }
    int32_t Send(uint32_t mode, uint32_t length, uint8_t* bytes, uint64_t context) override
    {
        lastMode = mode;
        lastLength = length;
        return sendResult;
    }
    IUsbBulkPortObserver* observer = nullptr;
    int32_t sendResult = 0;
    uint32_t lastMode = 0;
    uint32_t lastLength = 0;
};

struct FakeDevice : FakeCom<IUsbBulkDev> {
    explicit FakeDevice(size_t portCount = 1) : ports(portCount)
    {
        name = "dev";
        for (size_t i = 0; i < ports.size(); ++i) {
            ports[i].name = "port" + std::to_string(i);
            // Replaces the port's own log with the device's, which puts port and device calls in
            // one sequence.
            ports[i].log = log;
        }
    }
    int32_t GetPortCount(uint32_t* count) override
    {
        *count = uint32_t(ports.size());
        // The count is filled in even when the result is a failure, so a caller that ignores the
        // result would go on to open ports.
        return portCountResult;
    }
    int32_t OpenPort(uint32_t index, IUsbBulkPort** result) override
    {
        if (index >= ports.size() || !portOpens) {
            return kUsbBulkErrFailed;
        }
        // This reference belongs to the caller, who has to give it back with Release.
        ++ports[index].refs;
        *result = &ports[index];
        return 0;
    }
    int32_t Unused5() override { return kUsbBulkErrFailed; }
    int32_t Unused6() override { return kUsbBulkErrFailed; }
    int32_t SetObserver(bool enable, IUsbBulkDevObserver* o) override
    {
        log->push_back(std::string("dev.SetObserver(") + (enable ? "true" : "false") + ")");
        // The pointer is kept even if observerResult refuses the call; only switching off clears
        // it.
        observer = enable ? o : nullptr;
        return enable ? observerResult : 0;
    }
    std::vector<FakePort> ports;
    IUsbBulkDevObserver* observer = nullptr;
    int32_t portCountResult = 0;
    bool portOpens = true;
    int32_t observerResult = 0;
};

// Hands out its records in a heap block of exactly their size, so that a read past the last
// record is caught by the address sanitizer.
struct FakeBulk : FakeCom<IUsbBulk> {
    int32_t GetDeviceInfoList(UBDevInfoList* list) override
    {
        // Frees the block of the previous call, so record pointers from an earlier list are dead
        // from here on. The list is filled even when listResult is a failure.
        block.reset(records.empty() ? nullptr : new tagUBDEVINFO[records.size()]);
        std::copy(records.begin(), records.end(), block.get());
        list->count = uint32_t(records.size());
        list->records = block.get();
        return listResult;
    }
    int32_t OpenDevice(uint32_t index, IUsbBulkDev** result) override
    {
        // Noted before the result is decided, so a refused open counts as an attempt too.
        openedIndexes.push_back(index);
        if (openResult != 0) {
            return openResult;
        }
        ++device.refs;
        *result = &device;
        return 0;
    }
    int32_t SetObserver(bool, IUsbBulkObserver*) override { return 0; }

    static tagUBDEVINFO record(const std::u16string& id, bool present = true)
    {
        tagUBDEVINFO r{};
        r.str3Present = present ? 1 : 0;
        // A shorter id ends in a 0 because r starts zeroed. An id of exactly kUbDevInfoStringUnits
        // units leaves no room for one, and a longer id is cut.
        for (size_t i = 0; i < id.size() && i < kUbDevInfoStringUnits; ++i) {
            r.str3[i] = id[i];
        }
        return r;
    }

    std::vector<tagUBDEVINFO> records;
    std::unique_ptr<tagUBDEVINFO[]> block;
    int32_t listResult = 0;
    int32_t openResult = 0;
    std::vector<uint32_t> openedIndexes;
    FakeDevice device;
};

} // namespace tktest
