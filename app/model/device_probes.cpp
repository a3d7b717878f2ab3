// The outside probes behind the device record: the Windows computer-system
// properties, the macOS virtual-machine probe, and the small rules on their
// answers.
#include "device_info.h"

#include "platform/seams.h"

namespace qx {

namespace {
constexpr auto kMacosProbeCommand = R"(ioreg -l | grep -i -c -e "virtualbox" -e "oracle" -e "vmware")";
constexpr auto kWin32Query = "Get-WmiObject win32_computersystem";

// Built outside the coroutines: g++ 12 cannot keep a braced list alive
// across a co_await.
QStringList shellArguments(const char *command) { return {QStringLiteral("-c"), QLatin1String(command)}; }
QStringList powershellArguments() { return {QStringLiteral("-Command"), QLatin1String(kWin32Query)}; }
} // namespace

QCoro::Task<QMap<QString, QString>> getdinfo_win32()
{
    const CommandResult r = co_await seams::commandRunner().run(QStringLiteral("powershell"), powershellArguments());
    co_return parseWin32Properties(QString::fromUtf8(r.stdOut));
}

QMap<QString, QString> parseWin32Properties(const QString &output)
{
    static const QString separator = QStringLiteral(" : ");
    QMap<QString, QString> props;
    for (const QString &line : output.trimmed().split(QStringLiteral("\r\n"))) {
        const QStringList parts = line.split(separator);
        props.insert(parts.first().trimmed(), parts.last().trimmed());
    }
    return props;
}

QCoro::Task<QMap<QString, QString>> getdinfo_macos()
{
    const CommandResult r =
        co_await seams::commandRunner().run(QStringLiteral("sh"), shellArguments(kMacosProbeCommand));
    co_return parseMacosProbe(QString::fromUtf8(r.stdOut));
}

QMap<QString, QString> parseMacosProbe(const QString &output)
{
    static const QString separator = QStringLiteral(" = ");
    QMap<QString, QString> probe;
    for (const QString &line : output.trimmed().split(QLatin1Char('\n'))) {
        const QStringList parts = line.split(separator);
        probe.insert(parts.first().trimmed(), parts.last().trimmed());
    }
    return probe;
}

bool macosProbeSaysVirtual(const QMap<QString, QString> &probe)
{
    // The probe counts matching registry lines: its whole output is one
    // number, which lands as a key of its own.
    if (probe.size() == 1) {
        bool ok = false;
        const int count = probe.firstKey().toInt(&ok);
        if (ok)
            return count > 0;
    }
    const auto entry = [&probe](const char *key) -> std::optional<QString> {
        const QString k = QLatin1String(key);
        return probe.contains(k) ? std::optional(probe.value(k)) : std::nullopt;
    };
    return is_virtual_machine(entry("\"model\"")) || is_virtual_machine(entry("\"board-id\""));
}

bool is_virtual_machine(const std::optional<QString> &text)
{
    return text && (text->contains(QLatin1String("Virtual")) || text->contains(QLatin1String("VMware")));
}

QString currentCountryCode(const QString &code)
{
    static const QMap<QString, QString> withdrawn{
        {QStringLiteral("BU"), QStringLiteral("MM")}, {QStringLiteral("DD"), QStringLiteral("DE")},
        {QStringLiteral("FX"), QStringLiteral("FR")}, {QStringLiteral("TP"), QStringLiteral("TL")},
        {QStringLiteral("YD"), QStringLiteral("YE")}, {QStringLiteral("ZR"), QStringLiteral("CD")},
    };
    return withdrawn.value(code, code);
}

} // namespace qx
