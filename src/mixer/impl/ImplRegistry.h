#pragma once
// Where the implementation factories find the device registry. The backend that owns the
// registry hands it over right after creating it and takes it back (null) before deleting
// it; until then, and afterwards, every factory that needs a device finds none.

namespace Pexa {
class DeviceRegistry;
}

class ImplRegistry {
public:
    static void set(Pexa::DeviceRegistry* registry);
    static Pexa::DeviceRegistry* get();
};
