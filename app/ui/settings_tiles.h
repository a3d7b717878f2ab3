#pragma once

#include "model/data_model.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace qx {

enum class OsPlatform;

// What a tap on a settings tile does.
namespace TileAction {
Q_NAMESPACE
QML_ELEMENT
enum class Kind { None, TogglePassword, LoginLogout, Share, Rate, Feedback, Store, ReferCode, DeleteAccount };
Q_ENUM_NS(Kind)
} // namespace TileAction

struct SettingsTile {
    Q_GADGET
    QML_VALUE_TYPE(settingsTile)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(qx::TileAction::Kind action MEMBER action)
    // A tap does something (compiled bindings read booleans of a value
    // type more reliably than its enum members).
    Q_PROPERTY(bool tappable READ tappable)
public:
    bool tappable() const { return action != TileAction::Kind::None; }
    QString key; // names the tile for tests and colours: "usertype", "purchased0", ...
    QString icon;
    QString title;
    QString value;
    TileAction::Kind action = TileAction::Kind::None;
};

struct SettingsSection {
    Q_GADGET
    QML_VALUE_TYPE(settingsSection)
    Q_PROPERTY(QString header MEMBER header)
    Q_PROPERTY(QVariantList tiles READ tileValues)
public:
    QString header;
    QList<SettingsTile> tiles;
    QVariantList tileValues() const;
};

// What the settings page shows for an account of `type` on `platform`.
QList<SettingsSection> settingsSections(Account::Type type, const QJsonObject &userInfo, const QJsonObject &deviceInfo,
                                        OsPlatform platform, bool showVpnPassword);

// The page's entry: QML builds one and asks it for the sections.
class SettingsTiles : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;
    // SettingsSection values.
    Q_INVOKABLE QVariantList sections(qx::DataModel *model, bool showVpnPassword) const;
    // The version tile: the store page through the URL launcher.
    Q_INVOKABLE void openStorePage(qx::DataModel *model) const;
};

// Only this many purchases are listed for a VIP account.
inline constexpr int kPurchasedShown = 3;

} // namespace qx
