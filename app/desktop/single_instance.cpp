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

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace qx {

namespace {
constexpr auto kLockName = "/instance.lock";
constexpr auto kSocketPrefix = "/quarnix-";
constexpr auto kSocketSuffix = ".instance";
constexpr int kHashChars = 16;
constexpr int kReadTimeoutMs = 1000;
constexpr qint64 kConnectTimeoutMs = 1000;

// Why the process at the other end of `socket` is not to be trusted with a
// hand-over; empty when it runs as this user. A socket that someone else
// managed to listen on first must not receive this start's request.
QString strangerAt(const QLocalSocket &socket)
{
    const int fd = int(socket.socketDescriptor());
#if defined(SO_PEERCRED)
    ucred peer{};
    socklen_t size = sizeof(peer);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return QStringLiteral("cannot tell who listens there");
    const uid_t uid = peer.uid;
#else
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(fd, &uid, &gid) != 0)
        return QStringLiteral("cannot tell who listens there");
#endif
    if (uid == ::getuid())
        return {};
    return QStringLiteral("user %1 listens there, not this user").arg(uid);
}
} // namespace

SingleInstance::SingleInstance(const QString &dir, QObject *parent)
    : QObject(parent)
    , m_dir(QDir::cleanPath(dir))
{
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
}

SingleInstance::~SingleInstance()
{
    m_server.close();
    // The lock goes last: a start that sees it free finds no socket left.
    m_lock.reset();
}

QStringList SingleInstance::socketPathsFor(const QString &dir)
{
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(QDir::cleanPath(dir)), QCryptographicHash::Sha256).toHex();
    const QString name = QLatin1String(kSocketPrefix) + QString::number(::getuid()) + QLatin1Char('-')
                         + QString::fromLatin1(hash.left(kHashChars)) + QLatin1String(kSocketSuffix);
    QStringList paths;
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir()) {
        const QString path = QDir::cleanPath(runtime) + name;
        if (SocketDir::fits(path))
            paths << path;
    }
    // Made here when missing: the first start needs it, and for a later
    // start it is the same check. Refused, it is left out.
    const QString own = SocketDir::userDirectory(QLatin1String(SocketDir::kUserBase));
    if (!own.isEmpty())
        paths << own + name;
    return paths;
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
    QStringList problems;
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    for (const QString &path : socketPathsFor(m_dir)) {
        // We hold the lock: a socket file left there belongs to no one.
        QLocalServer::removeServer(path);
        if (m_server.listen(path)) {
            if (!problems.isEmpty())
                logger().info(
                    QVariantList{QStringLiteral("single instance"),
                                 problems.join(QStringLiteral("; ")) + QStringLiteral("; listening on ") + path});
            return true;
        }
        problems << QStringLiteral("cannot listen on %1: %2").arg(path, m_server.errorString());
    }
    if (problems.isEmpty()) // no place at all: say why the private folder is refused
        (void)SocketDir::userDirectory(QLatin1String(SocketDir::kUserBase), &problems.emplace_back());
    m_error = problems.join(QStringLiteral("; "));
    return false;
}

// The first start may still be setting up its socket, in either place: ask
// each in turn until the hand-over time is over.
bool SingleInstance::handOver()
{
    const QDeadlineTimer deadline(kHandOverTimeoutMs);
    const QStringList paths = socketPathsFor(m_dir);
    QStringList problems;
    while (!deadline.hasExpired()) {
        problems.clear();
        for (const QString &path : paths) {
            QLocalSocket socket;
            socket.connectToServer(path);
            if (!socket.waitForConnected(int(qMin(deadline.remainingTime(), kConnectTimeoutMs)))) {
                problems << path + QStringLiteral(": ") + socket.errorString();
                continue;
            }
            if (const QString stranger = strangerAt(socket); !stranger.isEmpty()) {
                problems << path + QStringLiteral(": ") + stranger;
                continue;
            }
            socket.write(kShowRequest);
            if (socket.waitForBytesWritten(kReadTimeoutMs)) {
                socket.disconnectFromServer();
                return true;
            }
            problems << path + QStringLiteral(": ") + socket.errorString();
        }
        QThread::msleep(kRetryDelayMs);
    }
    if (paths.isEmpty())
        (void)SocketDir::userDirectory(QLatin1String(SocketDir::kUserBase), &problems.emplace_back());
    m_error = QStringLiteral("another instance holds %1 but does not answer: %2")
                  .arg(m_lock->fileName(), problems.join(QStringLiteral("; ")));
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
