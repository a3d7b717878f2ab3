#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

namespace qx::test {

// quarnix-service started for one test: free ports, a temporary data
// directory, stopped in the destructor. The test target defines
// QUARNIX_SERVICE_BINARY (the path of the built service).
class ServiceProcess {
public:
    static constexpr int kStartTimeoutMs = 30000;
    static constexpr int kControlTimeoutMs = 15000;

    // Starts the service and waits for "ready"; check isReady().
    explicit ServiceProcess(bool demo = true, const QStringList &extraArguments = {});
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess &) = delete;
    ServiceProcess &operator=(const ServiceProcess &) = delete;

    bool isReady() const { return m_ready; }
    QString errorString() const { return m_error; }

    QString apiHost() const { return m_apiHost; } // "127.0.0.1:PORT"
    QString apiBaseUrl() const { return QStringLiteral("https://") + m_apiHost + QStringLiteral("/api"); }
    QString caFile() const { return m_caFile; }
    QList<QSslCertificate> caCertificates() const;
    QUrl controlUrl() const { return m_controlUrl; } // "http://127.0.0.1:PORT"
    QString controlToken() const { return m_controlToken; }
    QString dataDir() const { return m_dir.path(); }
    qint64 processId() const { return m_process.processId(); }

    // One blocking request to the control interface; `status` receives the
    // HTTP status (0 when there was no answer).
    QJsonDocument control(const QByteArray &method, const QString &path, const QJsonObject &body = {},
                          int *status = nullptr) const;

    // Stops the service (SIGTERM, then kill); the destructor calls it.
    void stop();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    bool m_ready = false;
    QString m_error;
    QString m_apiHost;
    QString m_caFile;
    QUrl m_controlUrl;
    QString m_controlToken;
};

} // namespace qx::test
