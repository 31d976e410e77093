#pragma once
// The older update library's model of an update data file: the file's areas and their
// sectors as Qt objects, each holding a copy of its bytes. A file is taken only when its
// length and CRC hold and every area and sector lies inside it.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace FirmUpdate {

class CommandManager;

class UFSector : public QObject {
public:
    uint16_t number = 0;
    uint16_t eraseTime = 0;   // 100 ms units
    uint16_t programTime = 0; // 100 ms units
    uint32_t size = 0;
    uint8_t checksum = 0;
    QByteArray data;
    uint32_t packetCount = 0;
};

class UFAreaData : public QObject {
public:
    // Reads the area starting at `offset`; null when its header, its sector table or its
    // image does not fit before `end` (the CRC word), or its geometry cannot be sent.
    static std::unique_ptr<UFAreaData> create(const QByteArray& file, uint64_t offset, uint64_t end);

    uint32_t headerSize = 0;
    uint32_t imageSize = 0;
    QString modelName;
    QString areaName;
    uint32_t portId = 0;
    QString portName;
    uint32_t packetSize = 0;
    QString version;
    uint16_t sectorCount = 0;
    uint16_t spare = 0;
    std::vector<std::unique_ptr<UFSector>> sectors;
    QByteArray header;
    bool update = true;
};

class UFCommon : public QObject {
public:
    QString formatVersion;
    QString reserved;
};

class UFData : public QObject {
public:
    // Null when any area does not fit; the walk ends exactly at the CRC word.
    static std::unique_ptr<UFData> create(const QByteArray& file);
    void destroy() { areas.clear(); }

    UFCommon common;
    uint32_t areaCount = 0;
    std::vector<std::unique_ptr<UFAreaData>> areas;
};

class UpdateFile : public QObject {
public:
    // Reads the file at `path`; false when it cannot be read or is refused.
    bool createData(const QString& path, CommandManager* owner);
    // The same on bytes already in memory.
    bool createData(const QByteArray& bytes, CommandManager* owner);
    void destroyData();
    // The offset of the CRC word as the areas give it, or 0 when that does not fit the file.
    uint32_t getCRC32BuffOffset() const;

    const UFData* data() const { return m_data.get(); }
    UFData* data() { return m_data.get(); }
    CommandManager* owner() const { return m_owner; }

private:
    QByteArray m_bytes;
    std::unique_ptr<UFData> m_data;
    CommandManager* m_owner = nullptr;
};

} // namespace FirmUpdate
