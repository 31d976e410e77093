/*
 * Checks an update file and splits it into areas and sectors. The layout is a 20-byte prefix, the
 * areas back to back and a closing CRC word; each area is a header with its sector table, then the
 * image. UpdateFile::createData checks length and CRC, then UFData::create walks the areas and
 * UFAreaData::create the sectors of each. A failure at any depth returns null upwards, so no
 * partly read model is kept.
 */
#include "firmware/legacy/UpdateFile.h"

#include "firmware/legacy/LegacyLog.h"

#include <QFile>

#include <zlib.h>

#include <cstring>

namespace FirmUpdate {

namespace {

constexpr uint64_t kAreaHeaderMin = 84;
constexpr uint64_t kSectorEntry = 16;

uint32_t le32(const char* p)
{
    // Going through unsigned bytes avoids sign extension, and reading them singly works at any
    // alignment and host byte order: 10 02 00 00 gives 0x210.
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

uint16_t le16(const char* p)
{
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

QString text(const char* p, size_t width)
{
    // strnlen stops at the width, so a field filled to its last byte needs no terminator.
    return QString::fromLocal8Bit(p, static_cast<qsizetype>(strnlen(p, width)));
}

} // namespace

std::unique_ptr<UFAreaData> UFAreaData::create(const QByteArray& file, uint64_t offset, uint64_t end)
{
    if (end > uint64_t(file.size()) || offset + kAreaHeaderMin > end) return nullptr;
    const char* p = file.constData() + offset;
    auto area = std::make_unique<UFAreaData>();
    area->headerSize = le32(p);
    area->imageSize = le32(p + 4);
    // The image follows the declared header size, not the end of the sector table. The 64-bit sum
    // keeps two large 32-bit sizes from wrapping past the check.
    const uint64_t imageStart = offset + area->headerSize;
    if (area->headerSize < kAreaHeaderMin || imageStart + area->imageSize > end) return nullptr;
    area->modelName = text(p + 8, 16);
    area->areaName = text(p + 24, 8);
    area->portId = le32(p + 32);
    area->portName = text(p + 36, 32);
    area->packetSize = le32(p + 68);
    area->version = text(p + 72, 8);
    area->sectorCount = le16(p + 80);
    area->spare = le16(p + 82);
    // Three sectors need 84 + 3 * 16 = 132 header bytes; a longer header is accepted.
    if (kAreaHeaderMin + kSectorEntry * area->sectorCount > area->headerSize) return nullptr;
    // A packet size of 0 or one that does not divide a sector cannot be sent packet by packet.
    if (area->packetSize == 0) return nullptr;
    // Offset of the next sector within the image; the table holds sizes only, so sectors lie back
    // to back in table order.
    uint64_t at = 0;
    for (uint32_t k = 0; k < area->sectorCount; ++k) {
        const char* e = p + kAreaHeaderMin + kSectorEntry * k;
        auto sector = std::make_unique<UFSector>();
        sector->number = le16(e);
        sector->eraseTime = le16(e + 4);
        sector->programTime = le16(e + 6);
        sector->size = le32(e + 8);
        sector->checksum = static_cast<uint8_t>(e[15]);
        if (sector->size == 0 || sector->size % area->packetSize != 0 || at + sector->size > area->imageSize)
            return nullptr;
        sector->data = file.mid(static_cast<qsizetype>(imageStart + at), static_cast<qsizetype>(sector->size));
        // Exact, as the remainder was checked above: 4096 bytes in packets of 128 give 32.
        sector->packetCount = sector->size / area->packetSize;
        at += sector->size;
        area->sectors.push_back(std::move(sector));
    }
    area->header = file.mid(static_cast<qsizetype>(offset), static_cast<qsizetype>(area->headerSize));
    return area;
}

std::unique_ptr<UFData> UFData::create(const QByteArray& file)
{
    if (file.size() < 24) return nullptr;
    // The offset of the CRC word, which no area may reach into. The size check above keeps this
    // from going negative.
    const uint64_t end = uint64_t(file.size()) - 4;
    auto data = std::make_unique<UFData>();
    data->common.formatVersion = text(file.constData() + 8, 8);
    data->areaCount = le32(file.constData() + 16);
    // Every area takes at least its fixed header: a larger count cannot be true.
    if (uint64_t(data->areaCount) * kAreaHeaderMin > end) return nullptr;
    uint64_t offset = 20;
    for (uint32_t n = 0; n < data->areaCount; ++n) {
        auto area = UFAreaData::create(file, offset, end);
        if (!area) return nullptr;
        // An area at 20 with a 100-byte header and a 4096-byte image puts the next one at 4216.
        offset += uint64_t(area->headerSize) + area->imageSize;
        data->areas.push_back(std::move(area));
    }
    // Bytes left between the last area and the CRC word refuse the file; a 24-byte file with no
    // areas passes.
    if (offset != end) return nullptr;
    return data;
}

bool UpdateFile::createData(const QString& path, CommandManager* owner)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcFirmUpdate) << "update file cannot be read:" << path;
        // The model of an earlier file must not survive a failed open, so data() is null after
        // each refusal.
        destroyData();
        return false;
    }
    return createData(file.readAll(), owner);
}

bool UpdateFile::createData(const QByteArray& bytes, CommandManager* owner)
{
    destroyData();
    m_owner = owner;
    // Length and CRC first: nothing of the file is walked before it is known whole.
    if (bytes.size() < 24 || bytes.size() % 4 != 0) {
        qCWarning(lcFirmUpdate) << "update file has a wrong length:" << bytes.size();
        return false;
    }
    const qsizetype crcAt = bytes.size() - 4;
    const uint32_t stored = le32(bytes.constData() + crcAt);
    // The CRC covers everything before its own word; the inner call with Z_NULL yields zlib's
    // starting value.
    const auto computed = static_cast<uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.constData()), static_cast<uInt>(crcAt)));
    if (stored != computed) {
        qCWarning(lcFirmUpdate) << "update file CRC does not match";
        return false;
    }
    m_data = UFData::create(bytes);
    if (!m_data) {
        qCWarning(lcFirmUpdate) << "update file areas do not fit the file";
        return false;
    }
    // Kept only with an accepted model; getCRC32BuffOffset needs the length.
    m_bytes = bytes;
    return true;
}

void UpdateFile::destroyData()
{
    m_data.reset();
    m_bytes.clear();
}

uint32_t UpdateFile::getCRC32BuffOffset() const
{
    if (!m_data) return 0;
    // Summed afresh because callers can change the areas through data(). A real offset is at least
    // 20, so 0 is free to mean none.
    uint64_t offset = 20;
    for (const auto& a : m_data->areas) offset += uint64_t(a->headerSize) + a->imageSize;
    return offset + 4 <= uint64_t(m_bytes.size()) ? static_cast<uint32_t>(offset) : 0;
}

} // namespace FirmUpdate
