#pragma once
#include <QObject>

// The forms in which a meter value travels; base of RQMeterDataAccessor.
class RQMeterDataAccessorEnums : public QObject {
    Q_OBJECT
public:
    enum ExpressionType {
        InvalidExpressionType = -1,
        Normalized = 0,
        LinearNormalizedWithDecibel = 1,
        RawData = 2,
        Text = 3,
        NumberOfExpressionTypes = 4
    };
    Q_ENUM(ExpressionType)

protected:
    explicit RQMeterDataAccessorEnums(QObject* parent = nullptr) : QObject(parent) {}
};
