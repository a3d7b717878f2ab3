#pragma once

#include "model/advertising.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace qx {

class DataModel;

// The banner of one skin page, for its slot: the advertising layer's banner
// view when one is loaded for the window's orientation, on phones, for
// accounts other than VIP, and not while the tunnel is changing state.
// Each page makes its own; its banner goes with it.
class BannerSlot : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Phones, account type other than VIP: the slot is a box for a banner.
    Q_PROPERTY(bool active READ active NOTIFY changed)
    // A loaded banner is shown in the box.
    Q_PROPERTY(bool showing READ showing NOTIFY changed)
    Q_PROPERTY(int bannerWidth READ bannerWidth NOTIFY changed)
    Q_PROPERTY(int bannerHeight READ bannerHeight NOTIFY changed)
    // The banner's view as a QML component; empty for a native view, which
    // the layer lays over `view`'s rectangle instead.
    Q_PROPERTY(QUrl viewSource READ viewSource NOTIFY changed)
    Q_PROPERTY(bool hasView READ hasView NOTIFY changed)
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY changed)

public:
    explicit BannerSlot(QObject *parent = nullptr);

    bool active() const;
    bool showing() const;
    int bannerWidth() const;
    int bannerHeight() const;
    QUrl viewSource() const;
    bool hasView() const { return !viewSource().isEmpty(); }
    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *item);

    // First display and every change of the window's size (and so of its
    // orientation), locale or theme.
    Q_INVOKABLE void surroundingsChanged(qreal width, qreal height);

Q_SIGNALS:
    void changed();

private:
    void follow(DataModel *model);
    void placeNativeView();

    BannerState m_state;
    QPointer<DataModel> m_model;
    QPointer<QQuickItem> m_view;
    QMetaObject::Connection m_frames;
    QRectF m_placed;
};

} // namespace qx
