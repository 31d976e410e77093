#pragma once
#include <QList>
#include <QObject>

namespace QuickToolkit {

class PackedRealArray;

// The QML singleton "NewPackedRealArray": makes arrays for scripts. Each new array has no
// parent; a script that receives one owns it. Null when memory runs out.
class PackedRealArrayProvider : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE QuickToolkit::PackedRealArray* fromArray(const QList<qreal>& origin) const;
    // A negative size gives an empty array.
    Q_INVOKABLE QuickToolkit::PackedRealArray* fromSize(int size) const;
};

}  // namespace QuickToolkit
