/*
 * Turns JSON and variant values into one line of readable text, with lists in brackets and maps in
 * braces. Both overloads call themselves for nested values and share the number format, and the
 * variant one hands JSON types to the JSON one, so equal data reads alike in either form. The
 * result is for reading, not parsing: strings get neither quotes nor escapes.
 */
#include "text_form.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace qx {

namespace {
// 5.0 prints as "5" and 2.5 as "2.5". The limit lies below 2^53, under which doubles hold each
// whole number exactly. NaN and infinities fail the range test and so never reach the integer
// conversion.
QString number(double d)
{
    // Whole numbers print without a fraction, the way JSON integers read.
    // The range first: converting 1e300 to an integer is undefined.
    if (qAbs(d) < 9.0e15 && d == qint64(d))
        return QString::number(qint64(d));
    // 17 significant digits are enough to tell any two doubles apart, at the price of printing 0.1
    // as 0.10000000000000001.
    return QString::number(d, 'g', 17);
}
} // namespace

QString textForm(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined: return QStringLiteral("null");
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: return number(value.toDouble());
    // Unquoted, so the string "null" and a real null look the same in the output.
    case QJsonValue::String: return value.toString();
    case QJsonValue::Array: {
        QStringList parts;
        for (const QJsonValue &v : value.toArray())
            parts << textForm(v);
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case QJsonValue::Object: {
        QStringList parts;
        const QJsonObject o = value.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            parts << it.key() + QStringLiteral(": ") + textForm(it.value());
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    }
    return {};
}

QString textForm(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("null");
    switch (value.metaType().id()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    // A float is widened first and shows its own rounding: 0.1f prints as 0.10000000149011612.
    case QMetaType::Float: return number(value.toDouble());
    case QMetaType::QStringList:
    // toList() also converts a string list, so both kinds share this branch.
    case QMetaType::QVariantList: {
        QStringList parts;
        for (const QVariant &v : value.toList())
            parts << textForm(v);
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case QMetaType::QVariantMap: {
        QStringList parts;
        const QVariantMap m = value.toMap();
        for (auto it = m.begin(); it != m.end(); ++it)
            parts << it.key() + QStringLiteral(": ") + textForm(it.value());
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    case QMetaType::QJsonValue: return textForm(value.toJsonValue());
    // Wrapping in QJsonValue selects the JSON overload, here and for arrays.
    case QMetaType::QJsonObject: return textForm(QJsonValue(value.toJsonObject()));
    case QMetaType::QJsonArray: return textForm(QJsonValue(value.toJsonArray()));
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // Integers and strings end up here too; a type that QVariant cannot convert to a string gives
    // an empty text.
    default: return value.toString();
    }
}

} // namespace qx
