#pragma once
#include <QHash>
#include <QObject>
#include <QString>

class QQmlEngine;

// The fake mixer world the graph views are tested on ("world" in QML): the framework's
// standard fakes plus channel 1's EQ, compressor, compander, gate and effect parameters.
//   flags (…_ONF)            0..1 at 0
//   EQ and HPF frequencies   Value = index (Hz), 20..20000
//   EQ gains                 Value = index / 10 (dB), -180..180 at 0
//   EQ Qs                    Value = index / 10, 1..100 at 10
//   EQ band 1 and 4 filters  text "Bell"
//   comp threshold           Value = index (dB), -60..0 at -20
//   comp ratio               Value = index, 1..20 at 4
//   comp output gain         Value = index (dB), -20..20 at 0; knee 0..2 at 2 (hard)
//   compander and gate       threshold/width/range in dB steps, ratio 1..10
//   echo and delay           0..127
class GraphTestWorld : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE void reset();
    Q_INVOKABLE void setIndex(int paramID, int index);
    Q_INVOKABLE void setText(int paramID, const QString& text);
    Q_INVOKABLE int index(int paramID) const;
    Q_INVOKABLE int changes(int paramID) const;

private:
    QHash<int, int> m_changes;
};

// Used with QUICK_TEST_MAIN_WITH_SETUP.
class GraphQuickTestSetup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine* engine);
};
