#pragma once

#include "model/data_model.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace qx {

enum class OsPlatform;

// What the settings page shows, read from the model at each build: a list
// of sections, each { header, tiles }, each tile { key, icon, title, value,
// action }. `action` names what a tap does ("" for nothing); the page runs it.
QVariantList settingsSections(const QString &serviceType, const QJsonObject &userInfo, const QJsonObject &deviceInfo,
                              OsPlatform platform, bool showVpnPassword);

// The page's entry: QML builds one and asks it for the sections.
class SettingsTiles : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;
    Q_INVOKABLE QVariantList sections(qx::DataModel *model, bool showVpnPassword) const;
    // The version tile: the store page through the URL launcher.
    Q_INVOKABLE void openStorePage(qx::DataModel *model) const;
};

// Only this many purchases are listed for a VIP account.
inline constexpr int kPurchasedShown = 3;

} // namespace qx
