#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

namespace qx {

// The settings of the build: compiled-in defaults (build_settings.json in the
// source tree), overridden key by key by build-settings.json in the
// application's config directory.
class BuildSettings {
public:
    // The compiled-in defaults only.
    static BuildSettings defaults();
    // Defaults plus the override file at `path`, when present and valid.
    // A bad override file is logged at error level and ignored as a whole.
    static BuildSettings load(const QString &overridePath);
    // Defaults plus the given overrides; validation as for load(). `error`
    // receives why the overrides were refused, if they were.
    static BuildSettings withOverrides(const QJsonObject &overrides, QString *error = nullptr);

    const QJsonObject &values() const { return m_values; }
    QString string(const QString &key) const;
    QJsonObject object(const QString &key) const;

    QString serviceHost() const { return string(QStringLiteral("service_host")); }
    QString serviceCaFile() const { return string(QStringLiteral("service_ca_file")); }
    QString sharedSecret() const { return string(QStringLiteral("shared_secret")); }
    QList<QPair<int, int>> envelopeSwaps() const;
    QString caCertificate() const { return string(QStringLiteral("ca_certificate")); }
    QString legacyCaCertificate() const { return string(QStringLiteral("legacy_ca_certificate")); }

    // Validates one full settings object; empty text when it is fine.
    static QString validate(const QJsonObject &values);

private:
    QJsonObject m_values;
};

} // namespace qx
