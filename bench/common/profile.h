#pragma once

#include "service_process.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A private home in which the client of each given flavour starts signed in
// as a free user, with the service's nodes stored, talking to the given
// service.
class BenchProfile {
public:
    explicit BenchProfile(const qx::test::ServiceProcess &service);

    // Empty when the profile is ready, else what went wrong.
    QString prepare(int nodeCount, const QStringList &flavours = {QStringLiteral("quarnixvpn")});
    // The environment a process of this profile runs in.
    QProcessEnvironment environment() const;

private:
    const qx::test::ServiceProcess &m_service;
    QTemporaryDir m_root;
};
