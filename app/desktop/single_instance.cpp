// The one-client rule: a lock file beside the preferences, and a local
// socket over which a later start hands over to the first.
#include "single_instance.h"

#include "logger/logger.h"
#include "platform/socket_dir.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

#include <unistd.h>

namespace qx {

namespace {
constexpr auto kLockName = "/instance.lock";
constexpr auto kSocketPrefix = "/quarnix-";
constexpr auto kSocketSuffix = ".instance";
constexpr int kHashChars = 16;
constexpr auto kFallbackBase = "/tmp";
constexpr int kReadTimeoutMs = 1000;
} // namespace

SingleInstance::SingleInstance(const QString &dir, QObject *parent)
    : QObject(parent)
    , m_dir(QDir::cleanPath(dir))
    , m_socketPath(socketPathFor(dir))
{
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
}

SingleInstance::~SingleInstance()
{
    m_server.close();
    // The lock goes last: a start that sees it free finds no socket left.
    m_lock.reset();
}

QString SingleInstance::socketPathFor(const QString &dir)
{
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(QDir::cleanPath(dir)), QCryptographicHash::Sha256).toHex();
    const QString name = QLatin1String(kSocketPrefix) + QString::number(::getuid()) + QLatin1Char('-')
                         + QString::fromLatin1(hash.left(kHashChars)) + QLatin1String(kSocketSuffix);
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir() && SocketDir::fits(runtime + name))
        return QDir::cleanPath(runtime) + name;
    return QLatin1String(kFallbackBase) + name;
}

SingleInstance::Claim SingleInstance::claim()
{
    if (!QDir().mkpath(m_dir)) {
        m_error = QStringLiteral("cannot make %1").arg(m_dir);
        return Claim::Failed;
    }
    m_lock = std::make_unique<QLockFile>(m_dir + QLatin1String(kLockName));
    // A lock whose process is gone is taken over at once.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        // Without the socket a later start cannot hand over, but this one
        // still runs alone: the lock keeps the others out.
        if (!listen())
            logger().warning(QVariantList{QStringLiteral("single instance"), m_error});
        return Claim::First;
    }
    if (m_lock->error() != QLockFile::LockFailedError) {
        m_error = QStringLiteral("cannot lock %1").arg(m_lock->fileName());
        return Claim::Failed;
    }
    return handOver() ? Claim::HandedOver : Claim::Failed;
}

bool SingleInstance::listen()
{
    // We hold the lock: a socket file left there belongs to no one.
    QLocalServer::removeServer(m_socketPath);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server.listen(m_socketPath))
        return true;
    m_error = QStringLiteral("cannot listen on %1: %2").arg(m_socketPath, m_server.errorString());
    return false;
}

// The first start may still be setting up its socket: try again until the
// hand-over time is over.
bool SingleInstance::handOver()
{
    const QDeadlineTimer deadline(kHandOverTimeoutMs);
    QString lastError;
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(int(deadline.remainingTime()))) {
            socket.write(kShowRequest);
            if (socket.waitForBytesWritten(kReadTimeoutMs)) {
                socket.disconnectFromServer();
                return true;
            }
        }
        lastError = socket.errorString();
        QThread::msleep(kRetryDelayMs);
    }
    m_error = QStringLiteral("another instance holds %1 but does not answer on %2: %3")
                  .arg(m_lock->fileName(), m_socketPath, lastError);
    return false;
}

void SingleInstance::onConnection()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                if (socket->readLine() == kShowRequest) {
                    logger().info(QStringLiteral("another start asked for the window"));
                    Q_EMIT showRequested();
                }
            }
        });
    }
}

} // namespace qx
