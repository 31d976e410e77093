#pragma once
#include <QByteArray>
#include <QList>
#include <QMetaMethod>
#include <QObject>

// Records the names of every signal a QObject emits, in emission order, across all its
// signals (QSignalSpy counts one signal at a time). QObject's own signals are left out.
class SignalOrder : public QObject {
public:
    explicit SignalOrder(QObject* target) {
        static const int offset = QObject::staticMetaObject.methodCount();
        const QMetaObject* mo = target->metaObject();
        for (int i = offset; i < mo->methodCount(); ++i) {
            const QMetaMethod m = mo->method(i);
            if (m.methodType() != QMetaMethod::Signal)
                continue;
            QMetaObject::connect(target, i, this, offset + static_cast<int>(m_names.size()), Qt::DirectConnection);
            m_names.append(m.name());
        }
    }

    int qt_metacall(QMetaObject::Call call, int id, void** args) override {
        id = QObject::qt_metacall(call, id, args);
        if (id < 0 || call != QMetaObject::InvokeMetaMethod)
            return id;
        if (id < m_names.size())
            names.append(m_names[id]);
        return -1;
    }

    QList<QByteArray> names;

private:
    QList<QByteArray> m_names;
};
