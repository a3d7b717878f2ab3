#pragma once

#include "platform/latency_probe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <map>

// Collects everything a probe reports, and checks the report contract on the
// way: one reply, then one summary per address, and finished() only after
// the last summary.
struct ProbeRecorder {
    struct Report {
        std::optional<qx::PingReply> reply;
        std::optional<qx::PingSummary> summary;
        int replies = 0;
        int summaries = 0;
    };
    std::map<QString, Report> byAddress;
    QStringList order; // addresses in the order of their summaries
    QStringList contractFaults;
    int finished = 0;
    qint64 finishedAtMs = -1;
    QElapsedTimer clock;

    qx::LatencyProbe *probe;

    explicit ProbeRecorder(qx::LatencyProbe &probe)
        : probe(&probe)
    {
        clock.start();
        QObject::connect(&probe, &qx::LatencyProbe::replied, &probe, [this](const qx::PingReply &reply) {
            Report &r = byAddress[reply.address];
            if (r.replies++ > 0)
                contractFaults << reply.address + QStringLiteral(": second reply");
            if (reply.error.has_value() == (reply.rttUs >= 0))
                contractFaults << reply.address + QStringLiteral(": reply needs exactly one of time and error");
            r.reply = reply;
        });
        QObject::connect(&probe, &qx::LatencyProbe::summarized, &probe, [this](const qx::PingSummary &summary) {
            Report &r = byAddress[summary.address];
            if (r.summaries++ > 0)
                contractFaults << summary.address + QStringLiteral(": second summary");
            if (r.replies == 0)
                contractFaults << summary.address + QStringLiteral(": summary before reply");
            if (finished > 0)
                contractFaults << summary.address + QStringLiteral(": summary after finished");
            r.summary = summary;
            order << summary.address;
        });
        QObject::connect(&probe, &qx::LatencyProbe::finished, &probe, [this] {
            ++finished;
            finishedAtMs = clock.elapsed();
        });
    }

    // Runs the event loop until the round ends (QTest::qWaitFor would sleep
    // 10 ms between turns and slow a paced round down).
    bool waitFinished(int timeoutMs = 5000)
    {
        if (finished == 0) {
            QEventLoop loop;
            QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
            QObject::connect(probe, &qx::LatencyProbe::finished, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return finished > 0;
    }

    std::optional<qx::PingError> error(const QString &address) const
    {
        const auto it = byAddress.find(address);
        return it == byAddress.end() || !it->second.reply ? std::nullopt : it->second.reply->error;
    }
};
