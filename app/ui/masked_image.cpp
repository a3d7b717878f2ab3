#include "masked_image.h"

#include <QCache>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QtMath>

namespace qx {

namespace {
// Decoded pictures by path: the same few flags appear in many rows.
constexpr int kCachedPictures = 64;
// Pictures come at up to three times their size in points.
constexpr int kLargestVariant = 3;

QImage loadPicture(const QString &path)
{
    if (path.isEmpty())
        return {};
    static QCache<QString, QImage> cache(kCachedPictures);
    if (const QImage *hit = cache.object(path))
        return *hit;
    // Flags are palette PNGs; scaled and painted as such they come out
    // dithered.
    const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    cache.insert(path, new QImage(image));
    return image;
}
} // namespace

QString MaskedImage::pictureFile(const QUrl &url, qreal ratio)
{
    QString path;
    if (url.scheme() == QLatin1String("qrc"))
        path = QLatin1Char(':') + url.path();
    else if (url.isLocalFile())
        path = url.toLocalFile();
    else
        return {};
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= path.lastIndexOf(QLatin1Char('/')))
        return path;
    for (int n = qMin(kLargestVariant, qCeil(ratio)); n >= 2; --n) {
        const QString variant = path.left(dot) + QStringLiteral("@%1x").arg(n) + path.mid(dot);
        if (QFile::exists(variant))
            return variant;
    }
    return path;
}

MaskedImage::MaskedImage(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void MaskedImage::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    reload();
    emit sourceChanged();
}

qreal MaskedImage::pixelRatio() const
{
    if (window())
        return window()->effectiveDevicePixelRatio();
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

void MaskedImage::reload()
{
    const bool wasReady = ready();
    m_file = pictureFile(m_source, pixelRatio());
    m_image = loadPicture(m_file);
    m_scaled = {};
    if (wasReady != ready())
        emit readyChanged();
    update();
}

void MaskedImage::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickPaintedItem::itemChange(change, data);
    // A window on a denser screen may want a larger picture.
    if ((change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged) && !m_source.isEmpty()
        && pictureFile(m_source, pixelRatio()) != m_file)
        reload();
}

void MaskedImage::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    emit radiusChanged();
    update();
}

void MaskedImage::setPictureSize(const QSizeF &size)
{
    if (size == m_pictureSize)
        return;
    m_pictureSize = size;
    emit pictureSizeChanged();
    update();
}

void MaskedImage::setMirror(bool mirror)
{
    if (mirror == m_mirror)
        return;
    m_mirror = mirror;
    emit mirrorChanged();
    update();
}

QRectF MaskedImage::placement(const QSizeF &bounds, const QSizeF &picture, const QSizeF &pictureSize)
{
    QSizeF size = pictureSize;
    if (!size.isValid() || size.isEmpty()) {
        if (picture.isEmpty())
            return {};
        size = picture.scaled(bounds, Qt::KeepAspectRatioByExpanding);
    }
    return QRectF(QPointF((bounds.width() - size.width()) / 2, (bounds.height() - size.height()) / 2), size);
}

void MaskedImage::paint(QPainter *painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    const QRectF bounds(0, 0, width(), height());
    const QRectF target = placement(bounds.size(), m_image.size(), m_pictureSize);
    if (target.isEmpty())
        return;
    // The picture as the brush of the rounded outline, so that the edge is
    // antialiased (a clip path would not be).
    QPainterPath outline;
    const qreal r = qMin(m_radius, qMin(width(), height()) / 2);
    outline.addRoundedRect(bounds, r, r);
    QPainterPath picture;
    picture.addRect(target);
    // Scaled once per size with a proper filter: flags are drawn at a fifth
    // of their size, where a plain bilinear lookup would shimmer.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels = (target.size() * ratio).toSize();
    if (m_scaled.size() != pixels)
        m_scaled = m_image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QBrush brush(m_scaled);
    brush.setTransform(QTransform::fromTranslate(target.x(), target.y()).scale(1 / ratio, 1 / ratio));
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (m_mirror) {
        painter->translate(width(), 0);
        painter->scale(-1, 1);
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush);
    painter->drawPath(outline.intersected(picture));
}

} // namespace qx
