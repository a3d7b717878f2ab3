#pragma once

// A picture clipped to a rounded rectangle or a circle, drawn with QPainter
// so that it looks the same on every scene graph backend (the software one
// has no shader effects to mask with).
#include <QImage>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QUrl>
#include <QtQml/qqml.h>

namespace qx {

class MaskedImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // qrc:/ or file: pictures; anything else draws nothing. A "name@2x.png"
    // or "name@3x.png" beside the file is read instead on screens that dense.
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    // Corner radius of the clip; half the smaller side makes a circle.
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    // The picture's size, centred. Unset: it covers the item, cropped to keep
    // its aspect.
    Q_PROPERTY(QSizeF pictureSize READ pictureSize WRITE setPictureSize NOTIFY pictureSizeChanged)
    Q_PROPERTY(bool mirror READ mirror WRITE setMirror NOTIFY mirrorChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    explicit MaskedImage(QQuickItem *parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    QSizeF pictureSize() const { return m_pictureSize; }
    void setPictureSize(const QSizeF &size);
    bool mirror() const { return m_mirror; }
    void setMirror(bool mirror);
    bool ready() const { return !m_image.isNull(); }

    void paint(QPainter *painter) override;

    // Where the picture lands inside `bounds`: `pictureSize` centred, or the
    // picture scaled to cover `bounds` and centred.
    static QRectF placement(const QSizeF &bounds, const QSizeF &picture, const QSizeF &pictureSize);
    // The file to read for `url` at `ratio` device pixels per point: the
    // "name@3x.png" or "name@2x.png" beside "name.png" that fits the ratio, as
    // Qt Quick's Image picks them; the file itself when there is none; empty
    // for a URL that is neither qrc:/ nor file:.
    static QString pictureFile(const QUrl &url, qreal ratio);

signals:
    void sourceChanged();
    void radiusChanged();
    void pictureSizeChanged();
    void mirrorChanged();
    void readyChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    qreal pixelRatio() const;
    void reload();

    QUrl m_source;
    QString m_file;
    QImage m_image;
    QImage m_scaled; // m_image at the size last painted
    qreal m_radius = 0;
    QSizeF m_pictureSize;
    bool m_mirror = false;
};

} // namespace qx
