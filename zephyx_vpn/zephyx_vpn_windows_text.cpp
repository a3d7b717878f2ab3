// What the Windows backend writes for PowerShell and the hosts file, and how
// it reads PowerShell's answers.
#include "zephyx_vpn_windows.h"

#include "platform/build_settings.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSslCertificate>

namespace zephyx {

namespace windows_backend {

// Doubling a quote keeps it inside the literal: O'Brien becomes 'O''Brien'. An empty value still
// gives a complete literal, ''.
QString psLiteral(const QString &value)
{
    // PowerShell reads the typographic single quotes as quotes too.
    static const QString quotes = QStringLiteral("'\u2018\u2019\u201A\u201B");
    QString out = QStringLiteral("'");
    for (const QChar c : value) {
        out += c;
        if (quotes.contains(c))
            out += c;
    }
    return out + QLatin1Char('\'');
}

bool isHostName(const QString &name)
{
    constexpr qsizetype kMaxName = 253;
    // One character, then optionally up to 61 more and a closing one, so a label has 1 to 63
    // characters and no hyphen at either end.
    static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?\\z"));
    static const QRegularExpression digits(QStringLiteral("^[0-9]+\\z"));
    if (name.isEmpty() || name.size() > kMaxName)
        return false;
    // Empty parts are kept, so a doubled, leading or trailing dot yields an empty label, which the
    // pattern refuses.
    const QStringList labels = name.split(QLatin1Char('.'));
    for (const QString &part : labels)
        if (!label.match(part).hasMatch())
            return false;
    // An all-digit last label makes an address of it, or half of one.
    return !digits.match(labels.last()).hasMatch();
}

// Returns the built-in PEM text and not the caller's, so nothing else that came along in the given
// text is passed on.
std::optional<QString> builtInCaCertificate(const QString &pem)
{
    const QList<QSslCertificate> given = QSslCertificate::fromData(pem.toUtf8(), QSsl::Pem);
    if (given.size() != 1 || given.first().isNull())
        return std::nullopt;
    // The digest covers the decoded certificate, so differing line breaks or text around the PEM
    // block do not prevent a match.
    const QByteArray fingerprint = given.first().digest(QCryptographicHash::Sha256);
    const qx::BuildSettings built = qx::BuildSettings::defaults();
    for (const QString &own : {built.caCertificate(), built.legacyCaCertificate()}) {
        const QList<QSslCertificate> ours = QSslCertificate::fromData(own.toUtf8(), QSsl::Pem);
        // A built-in text that does not parse to exactly one certificate is passed over.
        if (ours.size() == 1 && ours.first().digest(QCryptographicHash::Sha256) == fingerprint)
            return own;
    }
    return std::nullopt;
}

// An empty result means either refused input or a file that already has the entry; callers cannot
// tell the two apart.
std::optional<QString> hostsWithEntry(const QString &hosts, const QString &server, const QString &tunnelHost)
{
    if (!isHostName(tunnelHost))
        return std::nullopt;
    // \z, not $: $ also matches before a final line break, which
    // would put a second line into the hosts file.
    static const QRegularExpression ipv4(QStringLiteral("^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\z"));
    const auto match = ipv4.match(server);
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern limits only the digit count, so 256 gets this far and is refused here.
    for (int i = 1; i <= 4; ++i)
        if (match.captured(i).toInt() > 255)
            return std::nullopt;

    const QString marker = QLatin1String(kHostsMarker);
    const QString entry = server + QLatin1Char(' ') + tunnelHost + QLatin1Char(' ') + marker;
    const QString text = hosts.trimmed();
    // Files may end their lines with "\n" alone.
    QStringList lines = text.split(QLatin1Char('\n'));
    // Without this, lines from a "\r\n" file would be written back with "\r\r\n".
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    for (const QString &line : lines)
        if (line.trimmed() == entry)
            return std::nullopt;

    if (!text.contains(tunnelHost + QLatin1Char(' ') + marker))
        return text + QStringLiteral("\r\n") + entry + QStringLiteral("\r\n");
    QString rebuilt;
    // The whole marked line is replaced, so a changed server address overwrites the old one
    // instead of adding a second entry. Unmarked lines keep their text, but all endings become
    // "\r\n".
    for (const QString &line : lines)
        rebuilt += (line.contains(marker) ? entry : line) + QStringLiteral("\r\n");
    return rebuilt;
}

// The match is case-sensitive, and that keeps the states apart: "Disconnected" holds "connected"
// but not "Connected", so it falls through to the last return, as does empty or unknown output.
ZephyxVpnState stateFromStatus(const QString &output)
{
    const QString text = output.trimmed();
    if (text.contains(QLatin1String("Connecting")))
        return ZephyxVpnState::connecting;
    if (text.contains(QLatin1String("Connected")))
        return ZephyxVpnState::connected;
    if (text.contains(QLatin1String("Disconnecting")))
        return ZephyxVpnState::disconnecting;
    return ZephyxVpnState::disconnected;
}

// Taking the last word skips a table's heading and dashes: "ProcessName", "-----------", "svchost"
// gives "svchost". Blank output gives an empty string.
QString processNameFromGetProcess(const QString &output)
{
    const QStringList words = output.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    return words.isEmpty() ? QString() : words.last();
}

} // namespace windows_backend

} // namespace zephyx
