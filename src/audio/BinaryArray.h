#pragma once
#include <QByteArray>
#include <QObject>

// Bytes with an additive checksum: the sum of the bytes taken unsigned, modulo 2^32. It is the
// figure the mixer reports for each pad sound, so the two can be compared without moving the
// bytes. Belongs to the thread that made it; the bytes are implicitly shared.
class BinaryArray : public QObject {
    Q_OBJECT
    Q_PROPERTY(uint hash READ hash CONSTANT)

public:
    explicit BinaryArray(QObject* parent = nullptr);

    void setData(const QByteArray& bytes);
    const QByteArray& data() const { return m_bytes; }
    // Empties the bytes; the hash is recomputed by the next setData.
    void clear() { m_bytes.clear(); }
    uint hash() const { return m_hash; }

    static quint32 checksum(const QByteArray& bytes);

private:
    QByteArray m_bytes;
    quint32 m_hash = 0;
};
