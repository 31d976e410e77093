/*
 * Sums the bytes once at each setData, so reading the hash never walks them.
 */
#include "audio/BinaryArray.h"

BinaryArray::BinaryArray(QObject* parent) : QObject(parent) {}

void BinaryArray::setData(const QByteArray& bytes) {
    m_bytes = bytes;
    m_hash = checksum(bytes);
}

quint32 BinaryArray::checksum(const QByteArray& bytes) {
    quint32 sum = 0;
    // Where char is signed, byte 0xFF would add -1 without the cast; with it, it adds 255.
    for (char c : bytes)
        sum += static_cast<unsigned char>(c);
    return sum;
}
