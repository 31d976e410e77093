/*
 * Creates arrays for scripts, turning a failed allocation into null so that no bad_alloc leaves
 * these methods.
 */
#include "framework/quicktoolkit/PackedRealArrayProvider.h"

#include "framework/quicktoolkit/PackedRealArray.h"

#include <memory>
#include <new>

namespace QuickToolkit {

namespace {

PackedRealArray* makeArray(const QList<qreal>& values) {
    try {
        return std::make_unique<PackedRealArray>(values).release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

PackedRealArray* PackedRealArrayProvider::fromArray(const QList<qreal>& origin) const {
    return makeArray(origin);
}

PackedRealArray* PackedRealArrayProvider::fromSize(int size) const {
    try {
        // The list is built before makeArray enters its own try block, so its allocation needs
        // this one.
        return makeArray(QList<qreal>(size > 0 ? size : 0, 0.0));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace QuickToolkit
