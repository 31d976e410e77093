/*
 * Starts child processes from script values turned into strings, and kills a child still running
 * when its object is destroyed.
 */
#include "framework/quicktoolkit/QuickProcess.h"

namespace QuickToolkit {

namespace {

constexpr int kReapTimeoutMs = 3000;

}  // namespace

QuickProcess::QuickProcess(QObject* parent) : QProcess(parent) {}

QuickProcess::~QuickProcess() {
    if (state() != QProcess::NotRunning) {
        kill();
        // kill() does not wait for the end; this lets QProcess collect the child, for at most 3
        // seconds.
        waitForFinished(kReapTimeoutMs);
    }
}

QStringList QuickProcess::toStrings(const QVariantList& arguments) {
    QStringList strings;
    strings.reserve(arguments.size());
    // A value without a string form becomes an empty string, so later arguments keep their
    // positions.
    for (const QVariant& argument : arguments)
        strings.append(argument.toString());
    return strings;
}

void QuickProcess::start(const QString& program, const QVariantList& arguments) {
    QProcess::start(program, toStrings(arguments), QIODevice::ReadWrite);
}

bool QuickProcess::startDetached(const QString& program, const QVariantList& arguments) {
    setProgram(program);
    setArguments(toStrings(arguments));
    return QProcess::startDetached();
}

}  // namespace QuickToolkit
