#pragma once
#include <QCache>
#include <QImage>
#include <QMutex>
#include <QQuickImageProvider>

// Serves "image://tinted/<resource path>?c=<#rrggbb[aa]>&s=<size>": the SVG rendered at the
// requested size (aspect kept) with every drawn pixel painted in the given colour. Tinting
// here rather than with a shader effect keeps icons visible under the software renderer and
// makes their pixels stable for tests.
class TintedIconProvider : public QQuickImageProvider {
public:
    static constexpr const char* kProviderId = "tinted";

    TintedIconProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The rendered image for a resource path ("qrc:/…", ":/…" or a file path); null when the
    // file is missing or no SVG.
    static QImage render(const QString& path, const QColor& color, int size);

private:
    QMutex m_lock;  // image requests may come from the loader threads
    QCache<QString, QImage> m_cache;
};
