/*
 * Runs the service executable as a child process and talks to it over HTTP. The constructor does
 * all the start work: it launches the process, reads its standard output line by line until
 * "ready", and takes the addresses, the CA file and the token file from those lines. A failure
 * leaves an error text and a false ready flag instead of throwing. control() depends on the URL
 * and token gathered there, so callers check readiness first.
 */
#include "service_process.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#ifndef QUARNIX_SERVICE_BINARY
#error "QUARNIX_SERVICE_BINARY must name the quarnix-service executable"
#endif

namespace qx::test {

namespace {
// Empty both when the prefix is missing and when nothing follows it, so a line without a value
// never overwrites a field.
QString afterPrefix(const QString &line, const QString &prefix)
{
    return line.startsWith(prefix) ? line.mid(prefix.size()).trimmed() : QString();
}
} // namespace

ServiceProcess::ServiceProcess(bool demo, const QStringList &extraArguments)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary directory");
        return;
    }
    // Port 0 lets the system pick free ports; the real ones are known only from the lines the
    // service prints.
    QStringList args{QStringLiteral("--listen"),    QStringLiteral("127.0.0.1:0"), QStringLiteral("--control"),
                     QStringLiteral("127.0.0.1:0"), QStringLiteral("--data-dir"),  m_dir.path()};
    if (demo)
        args << QStringLiteral("--demo");
    args << extraArguments;
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(QUARNIX_SERVICE_BINARY), args);
    if (!m_process.waitForStarted(kStartTimeoutMs)) {
        m_error =
            QStringLiteral("cannot start %1: %2").arg(QStringLiteral(QUARNIX_SERVICE_BINARY), m_process.errorString());
        return;
    }
    QElapsedTimer timer;
    timer.start();
    QString tokenFile;
    while (!m_ready && timer.elapsed() < kStartTimeoutMs) {
        // Lines already buffered are checked first, because waitForReadyRead() reports only new
        // data. The short wait lets the loop notice an exited process early.
        if (!m_process.canReadLine() && !m_process.waitForReadyRead(200)) {
            if (m_process.state() == QProcess::NotRunning)
                break;
            continue;
        }
        while (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            // The order of these tests is free: "Control token:" does not begin with "Control:".
            // The token line gives a file name, not the token.
            if (const QString v = afterPrefix(line, QStringLiteral("CA certificate:")); !v.isEmpty())
                m_caFile = v;
            else if (const QString v = afterPrefix(line, QStringLiteral("API:")); !v.isEmpty())
                m_apiHost = QUrl(v).authority();
            else if (const QString v = afterPrefix(line, QStringLiteral("Control token:")); !v.isEmpty())
                tokenFile = v;
            else if (const QString v = afterPrefix(line, QStringLiteral("Control:")); !v.isEmpty())
                m_controlUrl = QUrl(v);
            else if (line == QLatin1String("ready"))
                m_ready = true;
        }
    }
    if (!m_ready) {
        m_error = QStringLiteral("the service did not get ready (exit code %1)").arg(m_process.exitCode());
        stop();
        return;
    }
    QFile f(tokenFile);
    if (f.open(QIODevice::ReadOnly))
        m_controlToken = QString::fromUtf8(f.readAll()).trimmed();
    // A token file that could not be opened ends up here too, as an empty token.
    if (m_controlToken.isEmpty() || m_apiHost.isEmpty() || m_caFile.isEmpty() || !m_controlUrl.isValid()) {
        m_ready = false;
        m_error = QStringLiteral("the service printed incomplete start lines");
    }
}

ServiceProcess::~ServiceProcess() { stop(); }

// Does nothing when the process is not running, so an explicit call followed by the destructor is
// fine.
void ServiceProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QList<QSslCertificate> ServiceProcess::caCertificates() const { return QSslCertificate::fromPath(m_caFile); }

QJsonDocument ServiceProcess::control(const QByteArray &method, const QString &path, const QJsonObject &body,
                                      int *status) const
{
    if (status)
        *status = 0;
    QNetworkAccessManager nam;
    QUrl url = m_controlUrl;
    // setPath() percent-encodes a "?", so `path` cannot carry a query.
    url.setPath(path);
    QNetworkRequest request(url);
    request.setRawHeader("X-Control-Token", m_controlToken.toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const QByteArray payload = body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
    QNetworkReply *reply = nam.sendCustomRequest(request, method, payload);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Whichever comes first, the reply or this timer, ends the loop; isFinished() then tells which
    // it was.
    QTimer::singleShot(kControlTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    if (!reply->isFinished()) {
        reply->abort();
        delete reply;
        return {};
    }
    // Without an HTTP answer, as on a refused connection, the attribute is invalid and toInt()
    // gives 0.
    if (status)
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
    delete reply;
    return doc;
}

} // namespace qx::test
