#include <QAtomicPointer>
#include <QCoreApplication>
#include <QQmlEngine>
#include <QThread>
#include <QtQml/qqml.h>
#include <QtQuickTest>

#include <algorithm>
#include <cmath>
#include <memory>

#include "framework/quickgadget/QuickGadget.h"
#include "framework/quicktoolkit/PackedRealArray.h"
#include "framework/quicktoolkit/QuickToolkit.h"

using QuickToolkit::PackedRealArray;

// Stands in for the audio module's peak extractor with the same invokable form: the largest
// magnitude of each of maxPeaks equal slices, written into outPeaks (or a new array).
class TestPeakExtractor : public QObject {
    Q_OBJECT
    Q_PROPERTY(int calls MEMBER m_calls NOTIFY callsChanged)
    Q_PROPERTY(int lastMaxPeaks MEMBER m_lastMaxPeaks NOTIFY callsChanged)

public:
    // Returns outPeaks when given, otherwise a new parentless array. The call is counted before
    // the arguments are checked, so refused calls show up as well.
    Q_INVOKABLE QuickToolkit::PackedRealArray* extractFromPackedArray(QuickToolkit::PackedRealArray* samples,
                                                                      int offsetSamples, int maxSamples, int step,
                                                                      int maxPeaks,
                                                                      QuickToolkit::PackedRealArray* outPeaks = nullptr) {
        ++m_calls;
        m_lastMaxPeaks = maxPeaks;
        emit callsChanged();
        PackedRealArray* out = outPeaks ? outPeaks : std::make_unique<PackedRealArray>().release();
        QList<qreal>& peaks = out->data();
        // Emptied before the checks, so a reused array does not keep old peaks when the input is
        // refused.
        peaks.clear();
        if (!samples || step < 1 || maxPeaks < 1)
            return out;
        const QList<qreal> in = samples->unpack(offsetSamples, offsetSamples + maxSamples);
        // With fewer samples than maxPeaks there is one peak per sample, so no slice is empty. An
        // empty input gives 0, and the loop with its divisions is skipped.
        const qsizetype count = std::min<qsizetype>(maxPeaks, in.size());
        for (qsizetype p = 0; p < count; ++p) {
            // The slices cover the input without gaps: 5 samples and 2 peaks give indexes 0 to 1
            // and 2 to 4.
            const qsizetype from = p * in.size() / count;
            const qsizetype to = (p + 1) * in.size() / count;
            // The comparison uses magnitudes but the sign is kept: 0.2 and -0.7 give -0.7. On a
            // tie the earlier sample stays.
            qreal peak = 0;
            for (qsizetype i = from; i < to; ++i)
                peak = std::abs(in[i]) > std::abs(peak) ? in[i] : peak;
            peaks.append(peak);
        }
        return out;
    }

signals:
    void callsChanged();

private:
    int m_calls = 0;
    // Starts at -1 to tell "not called yet" from a call with 0.
    int m_lastMaxPeaks = -1;
};

// A native object whose invokables QML runs in the background.
class BackgroundWork : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE int square(int value) {
        // Stored with release order and read with acquire order, since the writer may be on a pool
        // thread while the reader is on the GUI thread.
        m_workerThread.storeRelease(QThread::currentThread());
        return value * value;
    }
    // True when called on the GUI thread.
    Q_INVOKABLE bool onGuiThread() const { return QThread::currentThread() == qApp->thread(); }
    Q_INVOKABLE bool ranOnWorker() const {
        // Null until square() has run, which counts as not having run on a worker.
        QThread* t = m_workerThread.loadAcquire();
        return t && t != qApp->thread();
    }

private:
    QAtomicPointer<QThread> m_workerThread;
};

class QuickToolkitQmlTestSetup : public QObject {
    Q_OBJECT

public slots:
    // Qt Quick Test calls this slot by name after creating the application and before loading test
    // files, so their imports can be resolved.
    void applicationAvailable() {
        QuickToolkit::registerTypesInQml();
        QuickGadget::registerTypesInQml();
        qmlRegisterSingletonType<TestPeakExtractor>("AudioKit", 1, 0, "PeakExtractor",
                                                    [](QQmlEngine*, QJSEngine*) -> QObject* {
                                                        // The engine takes ownership of the singleton that
                                                        // this callback returns.
                                                        return std::make_unique<TestPeakExtractor>().release();
                                                    });
        qmlRegisterType<BackgroundWork>("QuickToolkitTest", 1, 0, "BackgroundWork");
    }
    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(QStringLiteral("qrc:/")); }
};

QUICK_TEST_MAIN_WITH_SETUP(framework_quick_qml, QuickToolkitQmlTestSetup)

#include "QuickToolkitQmlTestMain.moc"
