#pragma once
// An update data file (".udf"): the firmware images the updater writes into the mixer, cut
// into areas and sectors, checked as a whole (CRC-32) and per sector at load. A file object
// is loaded once; a failed load leaves it empty.
#include "firmware/AreaInformation.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace UDFFile {

class UpdateDataFile {
public:
    UpdateDataFile() = default;
    UpdateDataFile(const UpdateDataFile&) = delete;
    UpdateDataFile& operator=(const UpdateDataFile&) = delete;

    bool load(const std::string& path);
    // Checks and adopts the buffer (size in bytes). On failure the buffer is left with
    // the caller.
    bool load(std::unique_ptr<unsigned[]>& buffer, unsigned size);

    bool isValid() const { return m_valid; }
    unsigned numberOfAreas() const { return m_valid ? m_areaCount : 0; }
    AreaInformation* areaInformation(unsigned n) const;
    const std::string& identifier() const { return m_identifier; }
    const std::string& formatVersion() const { return m_format; }
    uint32_t crc() const { return m_crc; }

    // Area name -> version text; the first area of a name decides.
    void getVersionInfo(std::map<std::string, std::string>& out) const;
    // Appends every area whose name matches, ignoring case, in file order.
    void getAreaInformation(const std::string& name, std::vector<AreaInformation*>& out) const;

private:
    void clear();

    bool m_valid = false;
    std::string m_identifier;
    std::string m_format;
    unsigned m_areaCount = 0;
    std::vector<std::unique_ptr<AreaInformation>> m_areas;
    uint32_t m_crc = 0;
    std::unique_ptr<unsigned[]> m_buffer;
    unsigned m_size = 0;
};

} // namespace UDFFile
