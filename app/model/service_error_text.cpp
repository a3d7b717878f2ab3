// How the account screens show a refusal of the service.
#include "service_error_text.h"

#include "l10n/localizations.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QStringList>

#include <cmath>

namespace qx {

// Calls itself for nested values, so {"detail": ["Bad code"]} becomes {detail: [Bad code]}. Null
// and undefined both give "null".
QString bodyTextForm(const QJsonValue &body)
{
    switch (body.type()) {
    case QJsonValue::Object: {
        const QJsonObject object = body.toObject();
        QStringList members;
        for (auto it = object.begin(); it != object.end(); ++it)
            members.append(it.key() + QStringLiteral(": ") + bodyTextForm(it.value()));
        return QLatin1Char('{') + members.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    case QJsonValue::Array: {
        QStringList items;
        for (const QJsonValue &v : body.toArray())
            items.append(bodyTextForm(v));
        return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case QJsonValue::String: return body.toString();
    case QJsonValue::Bool: return body.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        // Whole numbers print without a fraction or exponent, so 3.0 gives "3". The bound lies
        // below 2^53, up to which a double holds each integer exactly, and it keeps the cast to
        // qint64 in range. Other values use the shortest form that reads back the same, such as
        // "0.1".
        const double d = body.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.0e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined: break;
    }
    return QStringLiteral("null");
}

QString resperr(std::optional<int> statusCode, const QJsonValue &body)
{
    // Status 400 with {"non_field_errors": ["Wrong code"]} first gives "(400) : {non_field_errors:
    // [Wrong code]}". The removals below leave "(400) :  Wrong code", with two spaces.
    QString text = QLatin1Char('(') + (statusCode ? QString::number(*statusCode) : QStringLiteral("null"))
                   + QStringLiteral(") : ") + bodyTextForm(body);
    text.replace(QStringLiteral("__all__:"), QStringLiteral("all:"));
    // The removal covers the whole text, so brackets and braces inside a message's own wording
    // disappear too.
    for (const char *framing : {"non_field_errors:", "[", "]", "{", "}"})
        text.remove(QLatin1String(framing));
    // One line, whatever the body held.
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString resperr(const HttpResponse &response)
{
    // A status of 0 or less counts as missing and is shown as "(null)".
    const std::optional<int> status = response.statusCode > 0 ? std::optional<int>(response.statusCode) : std::nullopt;
    return resperr(status, response.data);
}

QString transportFailureText(const HttpFailure &failure)
{
    return l10n::text("fail") + QLatin1Char(' ') + failure.kindName() + QStringLiteral(": ") + failure.message();
}

} // namespace qx
