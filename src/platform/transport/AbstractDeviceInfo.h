/*
 * Carries the identity of one device from the discovery to its observers, and to a session, which
 * copies the id and interface type out of it. The fields are set once by the constructor and read
 * through getters.
 */
#pragma once
#include "platform/transport/InterfaceType.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Pexa::Communication {

// Description of a found device, as the discovery reports it.
class AbstractDeviceInfo {
public:
    // secondText comes before firstText, and both are strings, so swapped arguments would compile
    // without a warning.
    AbstractDeviceInfo(InterfaceType type, std::string deviceId, uint16_t value, std::string secondText,
                       std::string firstText)
        : m_interfaceType(type), m_deviceId(std::move(deviceId)), m_value(value),
          m_secondText(std::move(secondText)), m_firstText(std::move(firstText)) {}
    virtual ~AbstractDeviceInfo() = default;

    InterfaceType getInterfaceType() const { return m_interfaceType; }
    // The reference lives only as long as this object; copy the string to keep it longer.
    std::string const& getDeviceId() const { return m_deviceId; }
    uint16_t getValue() const { return m_value; }
    std::string const& getSecondText() const { return m_secondText; }
    std::string const& getFirstText() const { return m_firstText; }

protected:
    // Protected so that only derived classes can copy, which prevents slicing through a base
    // reference.
    AbstractDeviceInfo(AbstractDeviceInfo const&) = default;
    AbstractDeviceInfo& operator=(AbstractDeviceInfo const&) = default;

private:
    InterfaceType m_interfaceType;
    std::string m_deviceId;
    uint16_t m_value;
    std::string m_secondText;
    std::string m_firstText;
};

} // namespace Pexa::Communication
