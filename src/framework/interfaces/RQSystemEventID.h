#pragma once
#include <QObject>

// Holder of the system event identifiers; no system event is defined yet.
class RQSystemEventID : public QObject {
    Q_OBJECT
public:
    enum ID { InvalidID = -1, NumberOfIDs = 0 };
    Q_ENUM(ID)

    explicit RQSystemEventID(QObject* parent = nullptr) : QObject(parent) {}
};
