#pragma once
#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariantList>

namespace QuickToolkit {

// The QML singleton "QuickConcurrent": runs one invokable method of a native object on Qt's
// global thread pool and answers with an error-first callback on the target's thread:
// callback("Invoke Error") when the call is refused, callback(null, result) when it ran.
//
// Refusals are answered before run() returns: no target, no such method, fewer arguments than
// parameters, more than six parameters, an argument that does not convert to its parameter's
// type, or a return type other than a list of doubles, uint, int, bool, ushort, QString,
// qlonglong, a QObject pointer or a list of QObject pointers. Arguments are converted here,
// on the calling thread, so the job only calls.
//
// The method must be safe to call from another thread. A deletion of the target requested while
// one of its jobs runs (deleteLater, a script's destroy(), the script collector) waits until its
// jobs have ended and drops their answers; a job not yet started by then never calls it. A plain
// delete cannot wait: never delete a target directly while its job runs. The application drains
// the pool before it deletes the QML engine, and leaves the engine alone if it cannot. GUI thread.
class QuickConcurrent : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE void run(QObject* obj, const QString& member, const QVariantList& args, const QJSValue& callback);
};

}  // namespace QuickToolkit
