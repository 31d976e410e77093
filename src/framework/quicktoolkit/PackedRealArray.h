#pragma once
#include <QList>
#include <QObject>

namespace QuickToolkit {

// A list of doubles handed between native code and QML by pointer, so that long lists
// (waveform peaks) cross into the script engine only when a script unpacks them.
// GUI thread for QML; native producers may fill it through data() before handing it over.
class PackedRealArray : public QObject {
    Q_OBJECT
    // Read once by a binding: the array is usually filled before QML sees it.
    Q_PROPERTY(int length READ size CONSTANT)

public:
    explicit PackedRealArray(QObject* parent = nullptr);
    PackedRealArray(QList<qreal> values, QObject* parent = nullptr);

    Q_INVOKABLE QList<qreal> unpack() const { return m_data; }
    // Elements from start up to, not including, the smaller of end and the length. A negative
    // start counts from 0.
    Q_INVOKABLE QList<qreal> unpack(int start, int end) const;
    Q_INVOKABLE void pack(const QList<qreal>& values) { m_data = values; }

    QList<qreal>& data() { return m_data; }
    const QList<qreal>& data() const { return m_data; }
    int size() const { return static_cast<int>(m_data.size()); }

private:
    QList<qreal> m_data;
};

}  // namespace QuickToolkit
