#include "http_tls.h"

#include "logger/logger.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSslCertificate>

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <memory>

namespace qx {

namespace {
// The CA file read last, kept while the file stays the same.
struct CachedCa {
    QString path;
    QDateTime modified;
    qint64 size = -1;
    QList<QSslCertificate> certificates;
    // The system's CAs plus the file's, read once: reading the system's
    // store costs a quarter of a second, on the thread that draws.
    QList<QSslCertificate> trusted;
};
// The system's CAs as read by prefetchSystemCas(), once it was started.
QFuture<QList<QSslCertificate>> g_systemCas;
bool g_prefetched = false;

QList<QSslCertificate> systemCas()
{
    if (g_prefetched)
        return g_systemCas.result();
    return QSslConfiguration::systemCaCertificates();
}
} // namespace

void prefetchSystemCas(const QString &caFile, std::function<QList<QSslCertificate>()> read)
{
    if (caFile.isEmpty() || g_prefetched)
        return;
    if (!read)
        read = [] { return QSslConfiguration::systemCaCertificates(); };
    auto promise = std::make_shared<QPromise<QList<QSslCertificate>>>();
    g_systemCas = promise->future();
    g_prefetched = true;
    promise->start();
    // The global pool is waited for when the application ends.
    QThreadPool::globalInstance()->start([promise, read = std::move(read)] {
        promise->addResult(read());
        promise->finish();
    });
}

QCoro::Task<> systemCasRead()
{
    if (!g_prefetched || g_systemCas.isFinished())
        co_return;
    const QFuture<QList<QSslCertificate>> reading = g_systemCas;
    co_await qCoro(reading).waitForFinished();
}

QSslConfiguration serviceSslConfiguration(const QString &caFile, QString *trustKey)
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // Every new connection is verified in full: no resumed sessions.
    config.setSslOption(QSsl::SslOptionDisableSessionTickets, true);
    config.setSslOption(QSsl::SslOptionDisableSessionSharing, true);
    config.setSslOption(QSsl::SslOptionDisableSessionPersistence, true);
    if (trustKey)
        trustKey->clear();
    if (caFile.isEmpty())
        return config;

    static CachedCa cache;
    const QFileInfo info(caFile);
    if (cache.path != caFile || cache.modified != info.lastModified() || cache.size != info.size()) {
        cache = {caFile, info.lastModified(), info.size(), {}};
        const auto found = QSslCertificate::fromPath(caFile, QSsl::Pem);
        if (found.isEmpty())
            logger().error(QVariantList{QStringLiteral("service_ca_file not usable"), caFile});
        else
            cache.certificates = {found.first()};
    }
    if (!cache.certificates.isEmpty()) {
        if (cache.trusted.isEmpty()) {
            cache.trusted = config.caCertificates();
            if (cache.trusted.isEmpty())
                cache.trusted = systemCas();
            cache.trusted += cache.certificates;
        }
        config.setCaCertificates(cache.trusted);
        if (trustKey)
            *trustKey = QString::fromLatin1(cache.certificates.first().digest(QCryptographicHash::Sha256).toHex());
    }
    return config;
}

} // namespace qx
