/*
 * Converts dates, times and uuids between Qt's types and the forms kept in blocks and file names.
 * Malformed input shows in the returned Qt value, which is then invalid or null, so callers should
 * test that value rather than the result code.
 */
#include "data/UtilityFuncForMBDF_TK46.h"

#include <QByteArray>

#include <cstring>

namespace FILECACHE {

MBDFResult UtilityFuncForMBDF_TK46::createMBDFFormatDateStrFromQDateTime(const QDateTime& dateTime, QString& date,
                                                                        QString& time)
{
    date = dateTime.toString(QStringLiteral("yyyyMMdd"));
    // HH is the 24-hour form with a leading zero, so 2:05:09 in the afternoon gives "140509".
    time = dateTime.toString(QStringLiteral("HHmmss"));
    return MBDF_OK;
}

QDateTime UtilityFuncForMBDF_TK46::getQDateTimeFromMBDFFormatDateStr(const QString& date, const QString& time)
{
    return QDateTime::fromString(date + time, QStringLiteral("yyyyMMddHHmmss"));
}

MBDFResult UtilityFuncForMBDF_TK46::createMBDFTopBlockFormatUuid(uint8_t* bytes, uint32_t size)
{
    return getMBDFTopBlockUuidFromQUuid(QUuid::createUuid(), bytes, size);
}

MBDFResult UtilityFuncForMBDF_TK46::getMBDFTopBlockUuidFromQUuid(const QUuid& uuid, uint8_t* bytes, uint32_t size)
{
    if (bytes == nullptr) {
        return MBDF_E_GENERAL;
    }
    const QByteArray rfc = uuid.toRfc4122();
    for (uint32_t i = 0; i < size; ++i) {
        // The uuid has 16 bytes, so the test keeps the index in range: size 20 ends in four zeros,
        // and size 8 receives the first eight bytes.
        bytes[i] = i < 16 ? uint8_t(rfc[int(i)]) : 0;
    }
    return MBDF_OK;
}

MBDFResult UtilityFuncForMBDF_TK46::getQUuidFromMBDFTopBlockUuid(QUuid& uuid, const uint8_t* bytes, uint32_t size)
{
    if (bytes == nullptr || size != 16) {
        uuid = QUuid();
        return MBDF_OK;
    }
    uuid = QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char*>(bytes), 16));
    return MBDF_OK;
}

MBDFResult UtilityFuncForMBDF_TK46::getStrUuidForFileNameFromQUuid(const QUuid& uuid, QString& text)
{
    text = uuid.toString(QUuid::WithoutBraces);
    return MBDF_OK;
}

MBDFResult UtilityFuncForMBDF_TK46::getQUuidFromStrUuidForFileName(QUuid& uuid, const QString& text)
{
    // Puts back the braces that the file name form leaves out; text that is no uuid gives the null
    // uuid.
    uuid = QUuid::fromString(QStringLiteral("{") + text + QStringLiteral("}"));
    return MBDF_OK;
}

}  // namespace FILECACHE
