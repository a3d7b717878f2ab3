// The hosts-file rewrite: any file text, any server address and any tunnel
// host name (the settings file the user writes may set it) give either no
// change or a text holding our entry as one line, with every line that is
// not ours kept.
#include "fuzz_support.h"
#include "zephyx_vpn_windows.h"

#include <QRegularExpression>

using namespace zephyx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // server NUL tunnel host NUL hosts file; an empty host is the built-in one.
    const QList<QString> parts = fuzz::texts(data, size, 3);
    const QString server = parts[0];
    const QString tunnelHost = parts[1].isEmpty() ? QStringLiteral("tunnel.quarnix.example") : parts[1];
    const QString hosts = parts[2];
    const QString marker = QLatin1String(windows_backend::kHostsMarker);
    const auto rewritten = windows_backend::hostsWithEntry(hosts, server, tunnelHost);
    if (!rewritten)
        return 0;
    // The host is one name: no space, line break or comment sign can add a
    // name or a line to the file.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9.-]+\\z"));
    fuzz::check(name.match(tunnelHost).hasMatch(), "the tunnel host is one plain name", tunnelHost);
    fuzz::check(windows_backend::isHostName(tunnelHost), "the tunnel host is a host name", tunnelHost);
    const QString entry = server + QLatin1Char(' ') + tunnelHost + QLatin1Char(' ') + marker;
    fuzz::check(!entry.contains(QLatin1Char('\n')) && !entry.contains(QLatin1Char('\r')), "the entry is one line",
                server + QLatin1Char(' ') + tunnelHost);
    fuzz::check(rewritten->endsWith(QLatin1String("\r\n")), "the file ends its last line", *rewritten);
    // Lines as the file's readers see them: "\r\n" or "\n" alone ends one.
    QStringList lines = rewritten->split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    fuzz::check(lines.contains(entry), "the entry is a line of the file", *rewritten);
    qsizetype ourLines = 0;
    QStringList before = hosts.trimmed().split(QLatin1Char('\n'));
    for (QString &line : before) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.contains(marker))
            ++ourLines;
    }
    if (ourLines <= 1)
        fuzz::check(lines.count(entry) == 1, "one entry", *rewritten);
    // What was not ours stays, in order.
    qsizetype at = 0;
    for (const QString &line : before) {
        if (line.contains(marker))
            continue;
        while (at < lines.size() && lines[at] != line)
            ++at;
        fuzz::check(at < lines.size(), "lines that are not ours stay", line);
        ++at;
    }
    return 0;
}
