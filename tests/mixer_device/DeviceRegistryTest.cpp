/*
 * Tests a registry that hands out shared devices by string id, notifies observers of additions and
 * removals, and tags each device with a per-class type record. Most cases run on a fixture whose
 * recorder turns notifications into a list such as "+dev", "-dev", so the order of events can be
 * compared whole. The recurring theme is ownership: an id stays tied to its object for as long as
 * anyone holds that object, even after removal. Later cases cover changes made inside a
 * notification, the order of teardown, and lookups from a second thread.
 */
#include "mixer/device/DeviceRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using Pexa::AbstractDevice;
using Pexa::DeviceRegistry;
using Pexa::device_cast;
using Pexa::type_id;

namespace {

struct DeviceA : AbstractDevice {
    // The type record handed to the base is what device_cast and emplace compare, so it must name
    // this very class.
    DeviceA(std::string id, int v) : AbstractDevice(std::move(id), type_id<DeviceA>()), value(v) {}
    int value;
};

struct DeviceB : AbstractDevice {
    explicit DeviceB(std::string id) : AbstractDevice(std::move(id), type_id<DeviceB>()) {}
};

struct Recorder : Pexa::IDeviceRegistryObserver {
    void onDeviceAdded(std::shared_ptr<AbstractDevice> device) override
    {
        log.push_back("+" + device->id());
        // Runs after the entry is logged and still inside the notification, which lets a test
        // change the observer list in mid-delivery.
        if (action) {
            action();
        }
    }
    void onDeviceRemoved(std::shared_ptr<AbstractDevice> device) override { log.push_back("-" + device->id()); }
    void onRegistryDestroyed(DeviceRegistry* r) override
    {
        log.push_back("end");
        destroyed = r;
    }
    std::vector<std::string> log;
    std::function<void()> action;
    DeviceRegistry* destroyed = nullptr;
};

struct RegistryTest : ::testing::Test {
    void SetUp() override { registry.observers().add(&recorder); }
    // The recorder is declared after the registry and so destroyed first; left attached, it would
    // be called by the registry's destructor when already gone.
    void TearDown() override { registry.observers().remove(&recorder); }
    DeviceRegistry registry;
    Recorder recorder;
};

TEST(TypeIdTest, ClassesGetConsecutiveIndicesOnFirstUseAndKeepTheirRecord)
{
    // Types local to this test cannot have been given an index elsewhere, so the two first uses
    // below must yield neighbouring indices.
    struct First {};
    struct Second {};
    auto const& first = type_id<First>();
    auto const& second = type_id<Second>();
    EXPECT_EQ(second.index(), first.index() + 1);
    EXPECT_EQ(&type_id<First>(), &first);
    EXPECT_NE(first, second);
}

TEST_F(RegistryTest, EmplaceConstructsOnceAndNotifiesOnlyForTheAddition)
{
    auto [a, created] = registry.emplace<DeviceA>("dev", 7);
    ASSERT_TRUE(a);
    EXPECT_TRUE(created);
    EXPECT_EQ(a->id(), "dev");
    EXPECT_EQ(a->value, 7);

    auto [again, createdAgain] = registry.emplace<DeviceA>("dev", 8);
    EXPECT_EQ(again, a);
    EXPECT_FALSE(createdAgain);
    EXPECT_EQ(again->value, 7);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"+dev"}));
    EXPECT_EQ(registry.find("dev"), a);
    EXPECT_EQ(registry.ids(), (std::vector<std::string>{"dev"}));
}

TEST_F(RegistryTest, RemovedObjectComesBackWhileHeldAndIsRebuiltOnceGone)
{
    auto [a, created] = registry.emplace<DeviceA>("dev", 1);
    // Both a and removed now own the object, which is what lets the next emplace return it with
    // value 1 and ignore the 2.
    std::shared_ptr<AbstractDevice> removed = registry.remove("dev");
    EXPECT_EQ(removed, a);
    EXPECT_FALSE(registry.find("dev"));
    EXPECT_TRUE(registry.ids().empty());

    // Still held elsewhere: the same object returns.
    auto [back, createdBack] = registry.emplace<DeviceA>("dev", 2);
    EXPECT_EQ(back, a);
    EXPECT_FALSE(createdBack);
    EXPECT_EQ(back->value, 1);

    // Released by everyone: a new object.
    registry.remove("dev");
    // Every owner has to let go; a single pointer left here would make the next emplace return the
    // old object instead of building one with value 3.
    a.reset();
    removed.reset();
    back.reset();
    auto [fresh, createdFresh] = registry.emplace<DeviceA>("dev", 3);
    EXPECT_TRUE(createdFresh);
    EXPECT_EQ(fresh->value, 3);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"+dev", "-dev", "+dev", "-dev", "+dev"}));
}

TEST_F(RegistryTest, RemovingAnUnknownIdReturnsEmptyAndNotifiesNobody)
{
    EXPECT_FALSE(registry.remove("nobody"));
    EXPECT_FALSE(registry.find("nobody"));
    EXPECT_TRUE(recorder.log.empty());
}

TEST_F(RegistryTest, DeviceCastMatchesTheExactClassOnly)
{
    auto [a, created] = registry.emplace<DeviceA>("a", 1);
    std::shared_ptr<AbstractDevice> base = registry.find("a");
    EXPECT_EQ(device_cast<DeviceA>(base), a);
    EXPECT_FALSE(device_cast<DeviceB>(base));
    EXPECT_FALSE(device_cast<DeviceA>(std::shared_ptr<AbstractDevice>()));
    // The cast shares ownership.
    std::shared_ptr<DeviceA> cast = device_cast<DeviceA>(base);
    // After these three steps cast is the only owner left, so reading the value proves that it
    // holds its own reference.
    base.reset();
    a.reset();
    registry.remove("a");
    EXPECT_EQ(cast->value, 1);
}

TEST(RegistryDeathTest, AnIdNeverTakesAnObjectOfAnotherClassWhileItsObjectLives)
{
    // This style runs the death statement in a freshly started process, which avoids forking one
    // that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            DeviceRegistry registry;
            registry.emplace<DeviceA>("dev", 1);
            registry.emplace<DeviceB>("dev");
        },
        "Attempted to emplace a different type of device");
    // Here the id has been removed, but kept still holds the DeviceA, so a different check must
    // stop the DeviceB. The pattern is a regular expression, hence the escaped parentheses.
    EXPECT_DEATH(
        {
            DeviceRegistry registry;
            auto kept = registry.emplace<DeviceA>("dev", 1).first;
            registry.remove("dev");
            registry.emplace<DeviceB>("dev");
        },
        "locked->typeInfo\\(\\) == type_id<Device>\\(\\)");
}

TEST_F(RegistryTest, AnotherClassMayUseAnIdOnceTheOldObjectIsGone)
{
    registry.emplace<DeviceA>("dev", 1);
    // Nobody kept the emplaced pointer, so dropping the returned one destroys the object and frees
    // the id for another class.
    registry.remove("dev");
    auto [b, created] = registry.emplace<DeviceB>("dev");
    EXPECT_TRUE(created);
    EXPECT_TRUE(device_cast<DeviceB>(registry.find("dev")));
}

TEST_F(RegistryTest, ObserverMayAddAndRemoveObserversInsideANotification)
{
    Recorder late;
    // The add, remove, add sequence leaves late attached once, yet it must not hear of "x", whose
    // notification is already under way.
    recorder.action = [&] {
        registry.observers().add(&late);
        registry.observers().remove(&late);
        registry.observers().add(&late);
    };
    registry.emplace<DeviceB>("x");
    // Without this the "y" notification would run the action again and change the list once more.
    recorder.action = nullptr;
    registry.emplace<DeviceB>("y");
    EXPECT_EQ(late.log, (std::vector<std::string>{"+y"}));
    // The fixture detaches only its own recorder, and late goes out of scope before the registry
    // does.
    registry.observers().remove(&late);
}

struct OrderedRegistrar {
    // The registry supplies ops itself: addRegistrar is given only the name and the log. Emplacing
    // here means the device can be found as soon as addRegistrar returns.
    OrderedRegistrar(std::string n, std::vector<std::string>* l, DeviceRegistry::RegistryOperations ops)
        : name(std::move(n)), log(l), operations(ops)
    {
        operations.emplace<DeviceB>(name);
    }
    ~OrderedRegistrar() { log->push_back("~" + name); }
    std::string name;
    std::vector<std::string>* log;
    DeviceRegistry::RegistryOperations operations;
};

TEST(RegistryLifetimeTest, DestructionTellsObserversThenReleasesRegistrarsNewestFirst)
{
    std::vector<std::string> log;
    Recorder recorder;
    std::shared_ptr<AbstractDevice> kept;
    auto* registry = new DeviceRegistry;
    registry->addRegistrar<OrderedRegistrar>(std::string("first"), &log);
    registry->addRegistrar<OrderedRegistrar>(std::string("second"), &log);
    kept = registry->find("first");
    ASSERT_TRUE(kept);
    EXPECT_TRUE(registry->find("second"));
    // Attached after both registrars have added their devices, so the log starts empty and "end"
    // is its only entry.
    registry->observers().add(&recorder);
    delete registry;
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"end"}));
    EXPECT_EQ(recorder.destroyed, registry);
    EXPECT_EQ(log, (std::vector<std::string>{"~second", "~first"}));
    // The registry's references are gone; ours keeps the object.
    EXPECT_EQ(kept.use_count(), 1);
}

TEST(RegistryThreadTest, LookupsFromOtherThreadsRaceSafelyWithChanges)
{
    DeviceRegistry registry;
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        while (!stop.load()) {
            for (std::string const& id : registry.ids()) {
                // The id may have been removed between ids() and find(), so an empty result is
                // normal here.
                if (auto d = registry.find(id)) {
                    EXPECT_EQ(d->id(), id);
                }
            }
            (void)device_cast<DeviceB>(registry.find("b"));
        }
    });
    for (int i = 0; i < 2000; ++i) {
        registry.emplace<DeviceB>("b");
        // The number cycles through five ids, for example i = 7 gives "a2" with value 7. Each id
        // keeps to one class, because the reader may still hold the removed object and emplacing
        // another class over it would abort.
        registry.emplace<DeviceA>("a" + std::to_string(i % 5), i);
        registry.remove("b");
        registry.remove("a" + std::to_string(i % 5));
    }
    stop = true;
    reader.join();
}

} // namespace
