/*
 * Places Unix sockets where their paths fit a socket address. The constructor tries each candidate
 * base in turn and keeps the first directory it can make, which the destructor removes with its
 * contents. Afterwards either the path or the error text is set, and socketPath() builds on that.
 * The static functions need no object: they check a given path, or make and verify a lasting
 * per-user folder.
 */
#include "socket_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace qx {

// With a 108-byte sun_path, as on Linux, this gives 106.
const int SocketDir::kMaxSocketPath = int(sizeof(sockaddr_un::sun_path)) - 2;

namespace {
constexpr auto kFallbackBase = "/tmp";
constexpr auto kTemplateTail = "-XXXXXX";
constexpr auto kUserDirPrefix = "/quarnix-";

// Where a socket directory may go, in order of preference.
QStringList candidateBases()
{
    QStringList bases;
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    // An unset, relative or missing runtime directory is skipped, which leaves /tmp as the only
    // candidate.
    if (QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        bases << QDir::cleanPath(runtime);
    bases << QString::fromLatin1(kFallbackBase);
    return bases;
}
} // namespace

SocketDir::SocketDir(const QString &prefix, int nameRoom)
{
    QStringList problems;
    for (const QString &base : candidateBases()) {
        // mkdtemp replaces the six X's in place, so the pattern is already as long as the final
        // path and can be measured before anything is created.
        const QString pattern = base + QLatin1Char('/') + prefix + QLatin1String(kTemplateTail);
        // The longest path a socket in this directory will have, or the
        // detour of a listen there if that is longer.
        const int longest = int(QFile::encodeName(pattern).size()) + std::max(1 + nameRoom, kListenDetour);
        // For "/tmp/qx-XXXXXX" (14 bytes) and a 24-byte name, longest is 14 + 25 = 39.
        if (longest > kMaxSocketPath) {
            problems << QStringLiteral("%1 leaves no room (%2 bytes with a %3-byte name; at most %4 fit)")
                            .arg(base)
                            .arg(longest)
                            .arg(nameRoom)
                            .arg(kMaxSocketPath);
            continue;
        }
        QByteArray buffer = QFile::encodeName(pattern);
        if (!::mkdtemp(buffer.data())) {
            problems << QStringLiteral("cannot make a directory in %1: %2")
                            .arg(base, QString::fromLocal8Bit(std::strerror(errno)));
            continue;
        }
        ::chmod(buffer.constData(), 0700); // mkdtemp makes 0700; say so anyway
        m_path = QFile::decodeName(buffer);
        return;
    }
    m_error = QStringLiteral("No directory for Unix sockets: ") + problems.join(QStringLiteral("; "));
}

SocketDir::~SocketDir()
{
    // Without this check a failed object would hand an empty path to a recursive delete.
    if (isValid())
        QDir(m_path).removeRecursively();
}

QString SocketDir::socketPath(const QString &name, QString *error) const
{
    if (!isValid()) {
        if (error)
            *error = m_error;
        return {};
    }
    const QString path = m_path + QLatin1Char('/') + name;
    if (fits(path))
        return path;
    if (error)
        *error = tooLongMessage(path);
    return {};
}

bool SocketDir::fits(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // A path without a slash gives -1, which counts as an empty folder.
    const qsizetype folder = std::max<qsizetype>(native.lastIndexOf('/'), 0);
    // Both limits matter for short names: a 98-byte folder with a 3-byte name makes a 102-byte
    // path, but the detour needs 98 + 9 = 107 and is refused at a limit of 106.
    return native.size() <= kMaxSocketPath && folder + kListenDetour <= kMaxSocketPath;
}

QString SocketDir::userDirectory(const QString &base, QString *error)
{
    const QString path = QDir::cleanPath(base) + QLatin1String(kUserDirPrefix) + QString::number(::getuid());
    const QByteArray native = QFile::encodeName(path);
    const auto refuse = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("%1 is not a private folder: %2").arg(path, why);
        return QString();
    };
    // EEXIST is no failure here, because the checks below decide whether what already stands there
    // is acceptable.
    if (::mkdir(native.constData(), 0700) == 0)
        ::chmod(native.constData(), 0700); // whatever the umask took away
    else if (errno != EEXIST)
        return refuse(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st { };
    // lstat looks at the entry itself, so a symbolic link fails the directory test even when it
    // points to a proper folder.
    if (::lstat(native.constData(), &st) != 0)
        return refuse(QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(st.st_mode))
        return refuse(QStringLiteral("not a directory"));
    if (st.st_uid != ::getuid())
        return refuse(QStringLiteral("it belongs to user %1").arg(st.st_uid));
    // The mask includes the setuid, setgid and sticky bits, so 01700 is refused as well as 0755.
    if ((st.st_mode & 07777) != 0700)
        return refuse(QStringLiteral("mode 0%1, not 0700").arg(st.st_mode & 07777, 0, 8));
    return path;
}

QString SocketDir::tooLongMessage(const QString &path)
{
    return QStringLiteral("Unix socket path %1 is %2 bytes long; at most %3 fit")
        .arg(path)
        .arg(QFile::encodeName(path).size())
        .arg(kMaxSocketPath);
}

} // namespace qx
