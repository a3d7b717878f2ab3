#pragma once

#include "model/node_selection.h"
#include "platform/latency_probe.h"

#include <QHash>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace qx::test {

// An echo transport that answers from a script: the addresses it knows reply
// after their delay with that delay as the round-trip time (plus 0.25 ms, so
// truncation shows); the others never reply.
class ScriptedTransport final : public EchoTransport {
public:
    ScriptedTransport(QHash<QString, int> answers, std::shared_ptr<QStringList> sent)
        : m_answers(std::move(answers))
        , m_sent(std::move(sent))
    {
    }
    PingMethod method() const override { return PingMethod::DatagramSocket; }
    SendResult send(Ipv4 address, quint16 sequence) override
    {
        const QString text = ipv4Text(address);
        m_sent->append(text);
        if (m_answers.contains(text)) {
            const int ms = m_answers.value(text);
            QTimer::singleShot(ms, Qt::PreciseTimer, this, [this, address, sequence, ms] {
                Q_EMIT echoReplied(address, sequence, monotonicUs(), qint64(ms) * 1000 + 250);
            });
        }
        return {};
    }

private:
    QHash<QString, int> m_answers;
    std::shared_ptr<QStringList> m_sent;
};

// Installs a probe factory whose probes use the script; removed on
// destruction. `sent` lists every address an echo went to.
struct ProbeScript {
    std::shared_ptr<QStringList> sent = std::make_shared<QStringList>();

    explicit ProbeScript(const QHash<QString, int> &answers,
                         std::chrono::milliseconds replyTimeout = LatencyProbe::kReplyTimeout)
    {
        auto sentList = sent;
        setLatencyProbeFactory([answers, sentList, replyTimeout] {
            auto *probe = new LatencyProbe();
            probe->setMethods({PingMethod::DatagramSocket});
            probe->setReplyTimeout(replyTimeout);
            probe->setTransportOpener([answers, sentList](PingMethod, std::chrono::milliseconds, QString *) {
                return std::unique_ptr<EchoTransport>(new ScriptedTransport(answers, sentList));
            });
            return probe;
        });
    }
    ~ProbeScript() { setLatencyProbeFactory({}); }
};

} // namespace qx::test
