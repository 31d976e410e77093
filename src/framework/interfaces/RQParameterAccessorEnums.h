#pragma once
#include <QObject>

// The forms in which a parameter value travels. RQParameterAccessor derives from this, so
// both the facade (RQParameterAccessor::Text, in QML RQParameterAccessor.Text) and the
// implementations, which see only this library, name the same enumeration.
class RQParameterAccessorEnums : public QObject {
    Q_OBJECT
public:
    enum ExpressionType { Index = 0, Text = 1, Value = 2, ExpressionTypeMax = 3 };
    Q_ENUM(ExpressionType)

protected:
    explicit RQParameterAccessorEnums(QObject* parent = nullptr) : QObject(parent) {}
};
