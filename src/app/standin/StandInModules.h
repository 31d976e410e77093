#pragma once
// Stand-ins for the QML modules the application registers but whose work has not landed:
// each registers its module name (so that documents may import it) and, for the platform
// utilities, an empty creatable type. Delete this file (and its .cpp) when the real modules
// land.

#include <QObject>

namespace QuickGadget {
void registerTypesInQml();
}

namespace PermissionUtility {
class PermissionAccessor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};
}  // namespace PermissionUtility

namespace IOSDocumentPickingUtility {
class IOSDocumentPicker : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};
}  // namespace IOSDocumentPickingUtility

namespace ShareUtility {
class ShareActivity : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};
}  // namespace ShareUtility
