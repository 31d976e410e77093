#pragma once
// Finding a screen's item by its objectName, for the programs that drive the real window.

#include <QQuickItem>
#include <QString>

namespace TestSupport {

// The first item named `name` in the visual tree under root, depth first.
inline QQuickItem* find(QQuickItem* root, const QString& name) {
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* hit = find(child, name))
            return hit;
    return nullptr;
}

}  // namespace TestSupport
