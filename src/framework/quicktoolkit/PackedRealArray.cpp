/*
 * Holds the list and copies out clamped ranges of it.
 */
#include "framework/quicktoolkit/PackedRealArray.h"

#include <algorithm>
#include <utility>

namespace QuickToolkit {

PackedRealArray::PackedRealArray(QObject* parent) : QObject(parent) {}

PackedRealArray::PackedRealArray(QList<qreal> values, QObject* parent)
    : QObject(parent), m_data(std::move(values)) {}

QList<qreal> PackedRealArray::unpack(int start, int end) const {
    const qsizetype from = std::max(start, 0);
    const qsizetype to = std::min<qsizetype>(end, m_data.size());
    // Covers reversed, negative and past-the-end ranges. With five elements, unpack(-2, 3) yields
    // the first three and unpack(5, 9) none.
    if (from >= to)
        return {};
    return m_data.mid(from, to - from);
}

}  // namespace QuickToolkit
