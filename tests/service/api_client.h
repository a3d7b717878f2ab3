#pragma once

#include "service_process.h"

#include "model/envelope.h"

#include <QJsonObject>
#include <QNetworkAccessManager>

#include <optional>

namespace qx::test {

// What the service answered: status, raw body and, for JSON objects, the
// opened object.
struct Answer {
    int status = 0; // 0: no answer (connection failed)
    QByteArray raw;
    QByteArray contentType;
    QJsonObject object; // opened when it came sealed
    bool sealed = false;
    bool macMismatch = false;
    QString error; // transport error text
};

// A small blocking HTTPS client for the service's API that trusts its CA and
// seals request bodies like the application does.
class ApiClient {
public:
    explicit ApiClient(const ServiceProcess &service);

    // `body`: sealed unless `seal` is false. `raw` replaces the body as is.
    Answer call(const QByteArray &method, const QString &path, const std::optional<QJsonObject> &body = std::nullopt,
                const QString &bearer = {}, bool seal = true, const std::optional<QByteArray> &raw = std::nullopt,
                const QString &host = {});
    Answer get(const QString &path, const QString &bearer = {}) { return call("GET", path, std::nullopt, bearer); }
    Answer post(const QString &path, const QJsonObject &body, const QString &bearer = {})
    {
        return call("POST", path, body, bearer);
    }

    // Signs in and returns the answer (tokens in `object`).
    Answer signIn(const QString &email, const QString &password);

    const Envelope &envelope() const { return m_envelope; }

private:
    const ServiceProcess &m_service;
    Envelope m_envelope;
    QNetworkAccessManager m_nam;
};

} // namespace qx::test
