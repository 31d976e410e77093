#pragma once
#include <QProcess>
#include <QVariantList>

namespace QuickToolkit {

// A child process for scripts, with QProcess's signals and state. The program and each
// argument are passed to the child as they are, as one argument vector: nothing is given to a
// shell, so no argument can change what is run. GUI thread.
class QuickProcess : public QProcess {
    Q_OBJECT

public:
    explicit QuickProcess(QObject* parent = nullptr);
    // A running child is killed and reaped, within a bounded wait.
    ~QuickProcess() override;

    // Starts the program for reading and writing; failure arrives as errorOccurred.
    Q_INVOKABLE void start(const QString& program, const QVariantList& arguments);
    // Starts the program detached from the application; true when it started.
    Q_INVOKABLE bool startDetached(const QString& program, const QVariantList& arguments);

private:
    static QStringList toStrings(const QVariantList& arguments);
};

}  // namespace QuickToolkit
