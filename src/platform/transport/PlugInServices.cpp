/*
 * Loads plug-in modules, keeps their factory tables in one process-wide registry and creates
 * objects from them. PlugInCreate adds an entry, the Find functions search the tables for factory
 * ids of a type, and InstanceCreate turns such an id into an object. The registry lock guards the
 * list of plug-ins, while the retain counts are atomics changed without it. A count of 0 removes
 * nothing, so a PlugInRef stays valid for the rest of the process.
 */
#include "platform/transport/PlugInServices.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace PLUGIN {

struct PlugIn {
    std::string bundlePath;
    void* library = nullptr;
    std::vector<RPlugInFactory> factories;
    std::atomic<uint32_t> retainCount{0};
};

namespace {

struct Registry {
    std::mutex lock;
    // Held by pointer so that each PlugIn keeps its address when the vector grows; PlugInRef is
    // that address.
    std::vector<std::unique_ptr<PlugIn>> plugIns; // load order; never shrinks
};

// Heap-held and never destroyed: plug-in objects may be released during static destruction.
Registry& registry()
{
    static Registry* r = new Registry;
    return *r;
}

bool isDirectory(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "<dir>/Name.bundle" -> "Name"
std::string moduleBaseName(const std::string& bundleDir)
{
    // "/opt/Usb.bundle/" loses its trailing slash, then the directory part, then the suffix,
    // leaving "Usb". Only the last dot counts, so "a.b.bundle" gives "a.b", and a name whose only
    // dot comes first is kept whole.
    std::string name = bundleDir;
    while (name.size() > 1 && name.back() == '/') {
        name.pop_back();
    }
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) {
        name = name.substr(slash + 1);
    }
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) {
        name = name.substr(0, dot);
    }
    return name;
}

} // namespace

PlugInRef PlugInCreate(const std::string& bundleDir)
{
    if (bundleDir.empty() || !isDirectory(bundleDir)) {
        return nullptr;
    }
    Registry& r = registry();
    // Held through dlopen and the table call, so two callers cannot both load a new bundle. The
    // module's static initializers and its table function must not call services that take this
    // lock, as it is not recursive.
    std::lock_guard<std::mutex> guard(r.lock);
    for (auto& p : r.plugIns) {
        if (p->bundlePath == bundleDir) {
            // Entries outlive their references, so a plug-in released down to 0 comes back here
            // with a count of 1.
            p->retainCount.fetch_add(1);
            return p.get();
        }
    }
    const std::string modulePath =
        bundleDir + "/Contents/Linux/" + moduleBaseName(bundleDir) + ".so";
    // RTLD_LOCAL: plug-ins export only their factory table and must not see each other.
    void* library = ::dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        return nullptr;
    }
    auto getFactories =
        reinterpret_cast<RPlugInGetFactoriesFn>(::dlsym(library, R_PLUGIN_FACTORIES_SYMBOL));
    if (!getFactories) {
        return nullptr; // the module stays loaded: unloading foreign code is never safe here
    }
    auto plugIn = std::make_unique<PlugIn>();
    plugIn->bundlePath = bundleDir;
    plugIn->library = library;
    uint32_t count = 0;
    const RPlugInFactory* table = getFactories(&count);
    // Without a table the plug-in is still registered, but with no factories. The entries are
    // copied, and their create pointers stay valid because the module is never unloaded.
    if (table) {
        plugIn->factories.assign(table, table + count);
    }
    plugIn->retainCount.store(1);
    r.plugIns.push_back(std::move(plugIn));
    return r.plugIns.back().get();
}

void PlugInRetain(PlugInRef plugIn)
{
    if (plugIn) {
        plugIn->retainCount.fetch_add(1);
    }
}

void PlugInRelease(PlugInRef plugIn)
{
    if (!plugIn) {
        return;
    }
    uint32_t n = plugIn->retainCount.load();
    // A failed exchange reloads n, so the test for 0 is repeated on the current count. An extra
    // release therefore leaves 0 instead of wrapping to 4294967295.
    while (n > 0 && !plugIn->retainCount.compare_exchange_weak(n, n - 1)) {
    }
}

uint32_t PlugInGetRetainCount(PlugInRef plugIn)
{
    return plugIn ? plugIn->retainCount.load() : 0;
}

std::string PlugInGetBundlePath(PlugInRef plugIn)
{
    return plugIn ? plugIn->bundlePath : std::string();
}

void* PlugInGetLibraryHandle(PlugInRef plugIn)
{
    return plugIn ? plugIn->library : nullptr;
}

std::vector<R_GUID> FindFactoriesForPlugInType(const R_GUID& type)
{
    std::vector<R_GUID> out;
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    for (auto& p : r.plugIns) {
        for (const RPlugInFactory& f : p->factories) {
            if (f.typeId == type) {
                out.push_back(f.factoryId);
            }
        }
    }
    return out;
}

std::vector<R_GUID> FindFactoriesForPlugInTypeInPlugIn(const R_GUID& type, PlugInRef plugIn)
{
    std::vector<R_GUID> out;
    if (!plugIn) {
        return out;
    }
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    for (const RPlugInFactory& f : plugIn->factories) {
        if (f.typeId == type) {
            out.push_back(f.factoryId);
        }
    }
    return out;
}

IUnknown* InstanceCreate(const R_GUID& factory, const R_GUID& type)
{
    std::vector<RPlugInFactory> candidates;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> guard(r.lock);
        for (auto& p : r.plugIns) {
            for (const RPlugInFactory& f : p->factories) {
                // Both ids must match, and entries without a create function are passed over.
                if (f.factoryId == factory && f.typeId == type && f.create) {
                    candidates.push_back(f);
                }
            }
        }
    }
    // Called without the registry lock: a factory may itself look for plug-ins.
    for (const RPlugInFactory& f : candidates) {
        // A factory that returns null hands over to the next match. The cast from void* requires
        // the factory to return a pointer to the object's IUnknown.
        if (void* instance = f.create(nullptr, type)) {
            return static_cast<IUnknown*>(instance);
        }
    }
    return nullptr;
}

} // namespace PLUGIN
