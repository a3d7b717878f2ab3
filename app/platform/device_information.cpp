/*
 * Keeps the replaceable device-information layer with its in-memory keychain, and parses the text
 * of Linux system files. The parsers open nothing themselves: the caller passes the bytes, and
 * empty input gives an empty or zero result. While no layer is set, deviceInformation() answers
 * with the running system.
 */
#include "device_information.h"

#include <QLocale>
#include <QSysInfo>
#include <QThread>

namespace qx {

namespace {
DeviceInformation *g_layer = nullptr;
} // namespace

std::optional<QString> DeviceInformation::keychainRead(const QString &key)
{
    // value() alone returns an empty string for an unknown key, which would look like a stored
    // empty text.
    if (!m_keychain.contains(key))
        return std::nullopt;
    return m_keychain.value(key);
}

void DeviceInformation::keychainWrite(const QString &key, const QString &value) { m_keychain.insert(key, value); }

QCoro::Task<DeviceFacts> StaticDeviceInformation::read()
{
    // A copy: QCoro moves out of a named member handed to co_return.
    DeviceFacts facts = m_facts;
    co_return facts;
}

DeviceInformation &deviceInformation()
{
    static SystemDeviceInformation system;
    return g_layer ? *g_layer : system;
}

void setDeviceInformation(DeviceInformation *layer) { g_layer = layer; }

QMap<QString, QString> parseOsRelease(const QByteArray &text)
{
    QMap<QString, QString> fields;
    for (const QByteArray &raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        const qsizetype eq = line.indexOf('=');
        // The last test drops lines without '=' (-1) as well as those with nothing before it (0).
        if (line.isEmpty() || line.startsWith('#') || eq <= 0)
            continue;
        QString value = QString::fromUtf8(line.mid(eq + 1)).trimmed();
        // The size test keeps a lone quote character from counting as both the opening and the
        // closing one.
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
            && value.back() == value.front()) {
            value = value.mid(1, value.size() - 2);
            value.replace(QStringLiteral("\\\""), QStringLiteral("\""));
            value.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        }
        fields.insert(QString::fromUtf8(line.left(eq)), value);
    }
    return fields;
}

CpuInfo parseCpuInfo(const QByteArray &text)
{
    CpuInfo info;
    for (const QByteArray &line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray key = line.left(colon).trimmed();
        // The whole trimmed key has to match; blocks with "processor : 0" and "processor : 1"
        // count as 2.
        if (key == "processor")
            ++info.processors;
        else if (key == "model name" && info.firstModel.isEmpty())
            info.firstModel = QString::fromUtf8(line.mid(colon + 1)).trimmed();
    }
    return info;
}

qint64 parseMemTotal(const QByteArray &meminfo)
{
    constexpr qint64 kBytesPerKiB = 1024;
    for (const QByteArray &line : meminfo.split('\n')) {
        if (!line.startsWith("MemTotal:"))
            continue;
        // The label is 9 characters long. "MemTotal:  16256012 kB" leaves "16256012" as the first
        // part, which makes 16646156288 bytes.
        const QList<QByteArray> parts = line.mid(9).simplified().split(' ');
        bool ok = false;
        const qint64 kib = parts.value(0).toLongLong(&ok);
        return ok ? kib * kBytesPerKiB : 0;
    }
    return 0;
}

} // namespace qx
