#include "socket_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <sys/un.h>

namespace qx {

const int SocketDir::kMaxSocketPath = int(sizeof(sockaddr_un::sun_path)) - 1;

namespace {
constexpr auto kFallbackBase = "/tmp";
constexpr auto kTemplateTail = "-XXXXXX";

// Where a socket directory may go, in order of preference.
QStringList candidateBases()
{
    QStringList bases;
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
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
        const QString pattern = base + QLatin1Char('/') + prefix + QLatin1String(kTemplateTail);
        // The longest path a socket in this directory will have.
        const int longest = int(QFile::encodeName(pattern).size()) + 1 + nameRoom;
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

bool SocketDir::fits(const QString &path) { return QFile::encodeName(path).size() <= kMaxSocketPath; }

QString SocketDir::tooLongMessage(const QString &path)
{
    return QStringLiteral("Unix socket path %1 is %2 bytes long; at most %3 fit")
        .arg(path)
        .arg(QFile::encodeName(path).size())
        .arg(kMaxSocketPath);
}

} // namespace qx
