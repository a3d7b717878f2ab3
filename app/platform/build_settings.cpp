/*
 * Builds a settings object from the compiled-in JSON resource and lays the keys of an override
 * file over it. The merged object as a whole goes through validate(), not the override alone, and
 * a file that cannot be read, parsed or accepted leaves the plain defaults. The accessors convert
 * values without reporting problems, so a rule that their callers depend on has to be enforced in
 * validate().
 */
#include "build_settings.h"

#include "logger/logger.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <cmath>

namespace qx {

namespace {
constexpr int kSharedSecretLength = 32;
constexpr int kSwapWindow = 64;

QJsonObject compiledDefaults()
{
    QFile f(QStringLiteral(":/quarnix/build_settings.json"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("build settings resource missing");
    return QJsonDocument::fromJson(f.readAll()).object();
}
} // namespace

BuildSettings BuildSettings::defaults()
{
    BuildSettings s;
    s.m_values = compiledDefaults();
    return s;
}

QString BuildSettings::validate(const QJsonObject &v)
{
    // A missing or non-text value reads as an empty string and fails the length check too.
    const QString secret = v.value(QStringLiteral("shared_secret")).toString();
    if (secret.size() != kSharedSecretLength)
        return QStringLiteral("shared_secret must be %1 characters").arg(kSharedSecretLength);
    for (QChar c : secret)
        if (c.unicode() < 0x21 || c.unicode() > 0x7e)
            return QStringLiteral("shared_secret must be printable ASCII");

    const QJsonValue swaps = v.value(QStringLiteral("envelope_swaps"));
    if (!swaps.isArray())
        return QStringLiteral("envelope_swaps must be a list of [i, j] pairs");
    // Positions seen so far in all pairs: [[0, 5], [5, 9]] is refused at the second 5. Disjoint
    // swaps give the same result in whatever order they are applied.
    QSet<int> used;
    for (const QJsonValue &pair : swaps.toArray()) {
        const QJsonArray p = pair.toArray();
        // A non-array converts to an empty array, and the size is tested before p[0] and p[1]
        // because reading past the end is not allowed.
        if (!pair.isArray() || p.size() != 2 || !p[0].isDouble() || !p[1].isDouble())
            return QStringLiteral("envelope_swaps must be a list of [i, j] pairs");
        for (const QJsonValue &x : p) {
            // 64 fails the range test and 2.5 the trunc() test; the negated range also refuses
            // NaN.
            const double d = x.toDouble();
            // Range first: converting a far larger number is undefined.
            if (!(d >= 0 && d < kSwapWindow) || d != std::trunc(d))
                return QStringLiteral("envelope_swaps positions must be whole numbers from 0 to 63");
            const int i = int(d);
            if (used.contains(i))
                return QStringLiteral("envelope_swaps pairs must be disjoint");
            used.insert(i);
        }
        if (p[0].toInt() == p[1].toInt())
            return QStringLiteral("envelope_swaps pairs must name two positions");
    }
    if (v.value(QStringLiteral("service_host")).toString().isEmpty())
        return QStringLiteral("service_host must not be empty");
    return {};
}

BuildSettings BuildSettings::withOverrides(const QJsonObject &overrides, QString *error)
{
    // Stays untouched until the merge has passed, so a refusal returns the defaults whole.
    BuildSettings s = defaults();
    QJsonObject merged = s.m_values;
    // Only top-level keys are merged: a list or object in the overrides replaces the default one
    // entirely.
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        merged.insert(it.key(), it.value());
    const QString problem = validate(merged);
    if (!problem.isEmpty()) {
        // Written only on refusal, so a caller that tests the text afterwards, as load() does,
        // must pass in an empty one.
        if (error)
            *error = problem;
        return s;
    }
    s.m_values = merged;
    return s;
}

BuildSettings BuildSettings::load(const QString &overridePath)
{
    QFile f(overridePath);
    // A missing file is no error and leaves no log line, unlike one that exists but cannot be
    // opened.
    if (!f.exists())
        return defaults();
    if (!f.open(QIODevice::ReadOnly)) {
        logger().error(QStringLiteral("Cannot read %1, using the built-in settings").arg(overridePath));
        return defaults();
    }
    QJsonParseError perr;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &perr);
    if (perr.error != QJsonParseError::NoError || !doc.isObject()) {
        logger().error(QStringLiteral("Ignoring %1: not a JSON object (%2)").arg(overridePath, perr.errorString()));
        return defaults();
    }
    QString problem;
    BuildSettings s = withOverrides(doc.object(), &problem);
    if (!problem.isEmpty())
        logger().error(QStringLiteral("Ignoring %1: %2").arg(overridePath, problem));
    return s;
}

// A missing key or a value of another type comes back as empty text.
QString BuildSettings::string(const QString &key) const { return m_values.value(key).toString(); }

QJsonObject BuildSettings::object(const QString &key) const { return m_values.value(key).toObject(); }

QList<QPair<int, int>> BuildSettings::envelopeSwaps() const
{
    QList<QPair<int, int>> out;
    for (const QJsonValue &pair : m_values.value(QStringLiteral("envelope_swaps")).toArray()) {
        const QJsonArray p = pair.toArray();
        // Indexing without a size test rests on each pair holding two numbers, which validate()
        // checks for merged settings.
        out.append({p[0].toInt(), p[1].toInt()});
    }
    return out;
}

} // namespace qx
