// The model's side of the payload envelope: every sealed body gets its own
// initialisation vector, and a MAC that does not match is logged and answered
// with {"err": -1}.
#include "data_model.h"
#include "service_clients.h"

#include "logger/logger.h"

namespace qx {

QJsonObject ServiceClients::api_v1_encrypt(const QJsonObject &body) const
{
    // A fresh vector per envelope: one vector for a whole process would let
    // equal leading blocks of two bodies show through.
    return m_cipher.seal(body, DataModel::RandomString().toLatin1());
}

namespace {
void logMismatch(const Envelope::Opened &opened)
{
    if (opened.macMismatch)
        logger().error(QStringLiteral("be careful, ") + Envelope::bytesText(opened.computedMac) + QStringLiteral(" != ")
                       + Envelope::bytesText(opened.receivedMac));
}
} // namespace

QByteArray ServiceClients::api_v1_decrypt_text(QByteArray body) const
{
    const Envelope::Opened opened = m_cipher.openText(std::move(body));
    logMismatch(opened);
    return opened.text;
}

QJsonObject ServiceClients::api_v1_decrypt(const QJsonObject &body) const
{
    const Envelope::Opened opened = m_cipher.open(body);
    logMismatch(opened);
    return opened.object;
}

QString DataModel::RandomString() { return Envelope::randomString(); }

QString DataModel::_rebuild(const QString &text) const { return m_service->payloadCipher().rebuild(text); }

bool DataModel::listEquals(const QByteArray &a, const QByteArray &b) { return Envelope::listEquals(a, b); }

} // namespace qx
