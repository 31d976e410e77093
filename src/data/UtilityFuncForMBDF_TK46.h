#pragma once
// The text forms of dates, times and uuids that the block kinds store, made from and read
// into Qt's types. Dates and times are local; the top block holds a uuid as 16 bytes in
// RFC 4122 order; file names carry the uuid text without braces.
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <cstdint>

#include "data/MBDFResult.h"

namespace FILECACHE {

class UtilityFuncForMBDF_TK46 {
public:
    // date "yyyyMMdd", time "hhmmss" (24-hour), in dateTime's own time zone.
    static MBDFResult createMBDFFormatDateStrFromQDateTime(const QDateTime& dateTime, QString& date, QString& time);
    // Parses date + time as "yyyyMMddhhmmss" local time; malformed text gives an invalid value.
    static QDateTime getQDateTimeFromMBDFFormatDateStr(const QString& date, const QString& time);
    // A new random uuid written as getMBDFTopBlockUuidFromQUuid does.
    static MBDFResult createMBDFTopBlockFormatUuid(uint8_t* bytes, uint32_t size);
    // The 16 RFC 4122 bytes into bytes[0..size); positions from 16 on are zeroed.
    static MBDFResult getMBDFTopBlockUuidFromQUuid(const QUuid& uuid, uint8_t* bytes, uint32_t size);
    // From exactly 16 bytes; any other size (or null) gives the null uuid.
    static MBDFResult getQUuidFromMBDFTopBlockUuid(QUuid& uuid, const uint8_t* bytes, uint32_t size);
    // 36 characters: the text form without braces.
    static MBDFResult getStrUuidForFileNameFromQUuid(const QUuid& uuid, QString& text);
    static MBDFResult getQUuidFromStrUuidForFileName(QUuid& uuid, const QString& text);
};

}  // namespace FILECACHE
