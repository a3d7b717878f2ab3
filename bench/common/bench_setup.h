#pragma once

#include "private_bus.h"
#include "profile.h"
#include "service_process.h"

#include <QCommandLineParser>
#include <QStringList>

#include <memory>

// What every benchmark measures in: the substitute service, a profile
// signed in with its nodes stored, for the flavours asked for, and a session
// bus of its own, as on any desktop (without one, the D-Bus library forks
// to look for a bus on an X display). Reads the options --nodes and
// --flavours.
class BenchSetup {
public:
    static void addOptions(QCommandLineParser &parser);
    // Starts the service and prepares the profile; empty when ready, else
    // what went wrong.
    QString start(const QCommandLineParser &parser);

    QStringList flavours() const { return m_flavours; }
    int nodes() const { return m_nodes; }
    QProcessEnvironment environment() const;
    // The platform the children run on ("offscreen", "xcb", ...).
    QString platform() const;

private:
    QStringList m_flavours;
    int m_nodes = 0;
    std::unique_ptr<qx::test::ServiceProcess> m_service;
    std::unique_ptr<BenchProfile> m_profile;
    std::unique_ptr<qx::test::PrivateBus> m_bus;
};
