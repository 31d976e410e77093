/*
 * Forwards share requests to a backend made in the constructor, which Qt's parent-child ownership
 * destroys along with this object.
 */
#include "framework/platformutility/ShareActivity.h"

#include <memory>

namespace ShareUtility {

ShareActivity::ShareActivity(QObject* parent)
    : QObject(parent), m_backend(std::make_unique<DummyShareActivity>(this).release()) {}

void ShareActivity::share(const QString& text, const QUrl& url, const QRectF& popoverSourceRect) {
    m_backend->share(text, url, popoverSourceRect);
}

}  // namespace ShareUtility
