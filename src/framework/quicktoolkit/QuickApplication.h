#pragma once
#include <QList>
#include <QObject>
#include <QScreen>

namespace QuickToolkit {

// The QML singleton "QuickApplication": the screens of the GUI application. GUI thread.
class QuickApplication : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<QScreen*> screens READ screens NOTIFY screensChanged)

public:
    explicit QuickApplication(QObject* parent = nullptr);

    // Empty when the running application is not a GUI application.
    QList<QScreen*> screens() const;

signals:
    void screensChanged();
};

}  // namespace QuickToolkit
