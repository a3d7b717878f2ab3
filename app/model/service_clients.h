#pragma once

#include "envelope.h"
#include "http_client.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>

namespace qx {

class DataModel;
class PreferenceStore;

// Everything a call to the service goes through: the two client factories
// with their time-outs and common headers, the access token check and
// refresh, and the payload envelope. It holds the token pair, read once from
// the store at start and written through on change ("userJWT").
class ServiceClients : public QObject {
    Q_OBJECT
public:
    ServiceClients(DataModel &model, PreferenceStore &store, QObject *parent = nullptr);

    DataModel &model() const { return m_model; }

    // {"access_token", "refresh_token"}; empty while signed out.
    QJsonObject tokens() const { return m_tokens; }
    void setTokens(const QJsonObject &pair);

    // Time-outs of every client the factories build.
    HttpTimeouts timeouts() const { return m_timeouts; }
    void setTimeouts(HttpTimeouts timeouts) { m_timeouts = timeouts; }

    // A new client with the base URL, time-outs and common headers only.
    HttpClient getDioBase() const;
    // getDioBase() plus the token check and bearer header, the sealed request
    // body, the opened answer and the failure handling.
    HttpClient getDio();

    // True when an access token may be used (fresh, refreshed, or kept after
    // a failed refresh). Transport failures of the refresh pass on.
    QCoro::Task<bool> ensureAuth();
    // POST /token/refresh/; false only when the refresh token was refused.
    QCoro::Task<bool> update_accessToken();
    static constexpr int kTokenRetryDelayMs = 1000;

    const Envelope &payloadCipher() const { return m_cipher; }
    void setPayloadCipher(Envelope cipher) { m_cipher = std::move(cipher); }
    // Seals `body` under a fresh initialisation vector.
    QJsonObject api_v1_encrypt(const QJsonObject &body) const;
    // The opened object; `body` itself when it is no envelope; {"err": -1}
    // when the MAC does not match. Throws EnvelopeError when it cannot open.
    QJsonObject api_v1_decrypt(const QJsonObject &body) const;
    // api_v1_decrypt() from and to JSON text (see Envelope::openText()).
    QByteArray api_v1_decrypt_text(QByteArray body) const;

private:
    DataModel &m_model;
    PreferenceStore &m_store;
    QJsonObject m_tokens;
    HttpTimeouts m_timeouts;
    Envelope m_cipher = Envelope::fromSettings();
};

} // namespace qx
