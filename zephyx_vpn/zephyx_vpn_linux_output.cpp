// What the Linux backend reads from dpkg-query and nmcli, and the vpn.data
// text it hands to nmcli.
#include "zephyx_vpn_linux.h"

#include <QSet>

namespace zephyx {

namespace {
constexpr auto kGeneralState = "GENERAL.STATE";
constexpr auto kVpnState = "VPN.VPN-STATE";
constexpr auto kActivated = "activated";
constexpr auto kActivating = "activating";
constexpr auto kVpnConnected = "5 - VPN connected";
constexpr auto kConnecting = "connecting";

// A comma ends an item in vpn.data and an equals sign ends its key, so a value holding either
// could bring in items of its own: the user name "bob, method = x" would set the method again. An
// empty value passes.
bool safeItemValue(const QString &value)
{
    for (const QChar c : value)
        if (c == QLatin1Char(',') || c == QLatin1Char('=') || c == QLatin1Char('\\')
            || c.category() == QChar::Other_Control)
            return false;
    // Blanks inside a value pass, but one at either end is refused, since it would run into the
    // blanks written around the separators.
    return value == value.trimmed();
}

} // namespace

namespace linux_backend {

QStringList requiredPackages()
{
    return {QStringLiteral("strongswan"), QStringLiteral("charon-cmd"), QStringLiteral("strongswan-swanctl"),
            QStringLiteral("libstrongswan-extra-plugins"), QStringLiteral("network-manager-strongswan")};
}

// Counts distinct required packages, so the result lies between 0 and requiredPackages().size(),
// and a package listed twice counts once. "ii \tstrongswan" followed by "un \tcharon-cmd" gives 1.
int installedRequiredPackages(const QString &output)
{
    const QStringList wanted = requiredPackages();
    QSet<QString> found;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab < 0)
            continue;
        // The status stays untrimmed: its third character is the error column, and the comparison
        // below expects a space there.
        const QString status = line.left(tab);
        const QString package = line.mid(tab + 1).trimmed();
        // Wanted for install, installed or unpacked, no error flag.
        if ((status == QLatin1String("ii ") || status == QLatin1String("iU ")) && wanted.contains(package))
            found.insert(package);
    }
    return int(found.size());
}

// A failed nmcli call reads as disconnected, and so does output with neither field. "activated"
// alone is not enough: with "VPN.VPN-STATE:3 - VPN connecting" beside it the result is connecting,
// and it turns to connected when that value becomes "5 - VPN connected".
ZephyxVpnState stateFromNmcli(int exitCode, const QString &output)
{
    if (exitCode != 0)
        return ZephyxVpnState::disconnected;
    QString general, vpn;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString field = line.left(colon).trimmed();
        const QString value = line.mid(colon + 1).trimmed();
        if (field == QLatin1String(kGeneralState))
            general = value;
        else if (field == QLatin1String(kVpnState))
            vpn = value;
    }
    if (general == QLatin1String(kActivated) && vpn == QLatin1String(kVpnConnected))
        return ZephyxVpnState::connected;
    if (vpn.contains(QLatin1String(kConnecting)) || general == QLatin1String(kActivating))
        return ZephyxVpnState::connecting;
    return ZephyxVpnState::disconnected;
}

// The line "home\:a:1b2c" gives the fields "home:a" and "1b2c". If a name occurs more than once,
// the first line with a UUID wins; without a match the result is empty.
QString connectionUuid(const QString &output, const QString &name)
{
    for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Terse fields are split at every ":" that no backslash escapes.
        QStringList fields{QString()};
        // A backslash at the very end of the line has nothing to escape and is kept as text.
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line[i] == QLatin1Char('\\') && i + 1 < line.size())
                fields.last() += line[++i];
            else if (line[i] == QLatin1Char(':'))
                fields << QString();
            else
                fields.last() += line[i];
        }
        if (fields.size() == 2 && fields[0] == name && !fields[1].isEmpty())
            return fields[1];
    }
    return {};
}

// One refused value voids the whole text, so an empty result means refusal and is not data to pass
// on. An absent port or remote id still gets its item, with nothing after the equals sign. The
// password is not among the items.
QString vpnData(const ConnectArgs &args, const QString &certificatePath)
{
    const QList<QPair<QString, QString>> items = {
        {QStringLiteral("address"), args.server},
        {QStringLiteral("certificate"), certificatePath},
        {QStringLiteral("encap"), QStringLiteral("yes")},
        {QStringLiteral("ipcomp"), QStringLiteral("yes")},
        {QStringLiteral("method"), QStringLiteral("eap")},
        {QStringLiteral("password-flags"), QStringLiteral("1")},
        {QStringLiteral("proposal"), QStringLiteral("no")},
        {QStringLiteral("remote-identity"), args.remoteid.value_or(QString())},
        {QStringLiteral("server-port"), args.port.value_or(QString())},
        {QStringLiteral("user"), args.username},
        {QStringLiteral("virtual"), QStringLiteral("yes")},
    };
    QStringList parts;
    for (const auto &[key, value] : items) {
        if (!safeItemValue(value))
            return {};
        parts << key + QStringLiteral(" = ") + value;
    }
    return parts.join(QStringLiteral(", "));
}

// Either sentence is enough. The match is on nmcli's English wording, so translated messages give
// false.
bool lackedSecrets(const QString &nmcliOutput)
{
    return nmcliOutput.contains(QLatin1String("Secrets were required, but not provided"), Qt::CaseInsensitive)
           || nmcliOutput.contains(QLatin1String("No agents were available"), Qt::CaseInsensitive);
}

} // namespace linux_backend

} // namespace zephyx
