/*
 * Builds what a benchmark's children run in, from the parsed options. The parts start in order:
 * the service first, because the profile signs in to it and fetches nodes from it, then the bus,
 * then the profile. The first failure ends the start and returns a message prefixed with the part
 * that failed.
 */
#include "bench_setup.h"

namespace {
constexpr auto kNodes = "nodes";
constexpr auto kFlavours = "flavours";
} // namespace

void BenchSetup::addOptions(QCommandLineParser &parser)
{
    parser.addOption(
        {QLatin1String(kNodes), QStringLiteral("stored nodes"), QStringLiteral("n"), QStringLiteral("1000")});
    parser.addOption({QLatin1String(kFlavours), QStringLiteral("one flavour per skin"), QStringLiteral("ids"),
                      QStringLiteral("quarnixvpn,fennoxvpn,pellacorvpn")});
}

QString BenchSetup::start(const QCommandLineParser &parser)
{
    m_nodes = parser.value(QLatin1String(kNodes)).toInt();
    // Empty parts are dropped: "a,,b" gives two flavours.
    m_flavours = parser.value(QLatin1String(kFlavours)).split(QLatin1Char(','), Qt::SkipEmptyParts);
    m_service = std::make_unique<qx::test::ServiceProcess>();
    if (!m_service->isReady())
        return QStringLiteral("service: ") + m_service->errorString();
    m_bus = std::make_unique<qx::test::PrivateBus>();
    if (const QString error = m_bus->start(); !error.isEmpty())
        return QStringLiteral("session bus: ") + error;
    m_profile = std::make_unique<BenchProfile>(*m_service);
    if (const QString error = m_profile->prepare(m_nodes, m_flavours); !error.isEmpty())
        return QStringLiteral("profile: ") + error;
    return {};
}

QProcessEnvironment BenchSetup::environment() const
{
    // Needs a successful start(), since both the profile and the bus are dereferenced. The private
    // bus address replaces one inherited from the desktop.
    QProcessEnvironment env = m_profile->environment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus->address());
    return env;
}

QString BenchSetup::platform() const
{
    return environment().value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("default"));
}
