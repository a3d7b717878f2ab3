// The values that pass between the service clients and their callers.
#include "http_client.h"

#include "platform/json_members.h"

#include "logger/redaction.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace qx {

QString httpFailureKindName(HttpFailureKind kind)
{
    switch (kind) {
    case HttpFailureKind::connectionTimeout: return QStringLiteral("connectionTimeout");
    case HttpFailureKind::sendTimeout: return QStringLiteral("sendTimeout");
    case HttpFailureKind::receiveTimeout: return QStringLiteral("receiveTimeout");
    case HttpFailureKind::badResponse: return QStringLiteral("badResponse");
    case HttpFailureKind::cancel: return QStringLiteral("cancel");
    case HttpFailureKind::connectionError: return QStringLiteral("connectionError");
    case HttpFailureKind::unknown: return QStringLiteral("unknown");
    }
    return QStringLiteral("unknown");
}

HttpFailure::HttpFailure(HttpFailureKind kind, const QString &message, const QString &path)
    : std::runtime_error((httpFailureKindName(kind) + QStringLiteral(": ") + message).toStdString())
    , m_kind(kind)
    , m_message(message)
    , m_path(path)
{
}

QVariantList HttpFailure::logEntry(const QString &context) const
{
    const QString label = context.isEmpty() ? kindName() : context + QLatin1Char(' ') + kindName();
    return {label, m_message};
}

QVariantList HttpResponse::logEntry() const { return {redactQuery(path), statusCode, redactSecrets(data).toVariant()}; }

namespace {
bool declaresJson(const QByteArray &contentType)
{
    const QByteArray mime = contentType.split(';').first().trimmed().toLower();
    return mime == "application/json" || mime == "text/json" || mime.endsWith("+json");
}

QByteArrayView openingOf(const QByteArray &body) { return QByteArrayView(body).trimmed(); }
} // namespace

bool HttpResponse::isObjectText() const { return isJson && openingOf(text).startsWith('{'); }

bool isJsonContainerText(const QByteArray &contentType, const QByteArray &body)
{
    if (!declaresJson(contentType))
        return false;
    return json::objectMembers(body).has_value() || json::arrayElements(body).has_value();
}

QJsonValue decodeAnswerBody(const QByteArray &contentType, const QByteArray &body, bool *isJson)
{
    *isJson = false;
    const bool declared = declaresJson(contentType);
    const QByteArray trimmed = body.trimmed();
    if (declared && (trimmed.startsWith('{') || trimmed.startsWith('['))) {
        // An object or an array parses as it stands: a long answer is not
        // copied for it.
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
        if (error.error == QJsonParseError::NoError) {
            *isJson = true;
            return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
        }
    } else if (declared && !trimmed.isEmpty()) {
        // Wrapped in an array so that a bare value at the top parses too.
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson("[" + body + "]", &error);
        if (error.error == QJsonParseError::NoError && doc.isArray() && doc.array().size() == 1) {
            *isJson = true;
            return doc.array().first();
        }
    }
    // A body that claims JSON and is not stays text: the callers find no
    // object in it and keep what they have.
    return QString::fromUtf8(body);
}

QString pathValue(const QString &value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

} // namespace qx
