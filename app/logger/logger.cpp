#include "logger.h"

#include "platform/seams.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qx {

namespace {
constexpr int kFrameWidth = 179;
constexpr auto kLogFilePrefix = "/.app.running.";
constexpr auto kLogFileSuffix = ".log";

int colourOf(LogLevel level)
{
    switch (level) {
    case LogLevel::Info: return 12;
    case LogLevel::Warning: return 208;
    case LogLevel::Error: return 196;
    default: return 0;
    }
}

QString symbolOf(LogLevel level)
{
    switch (level) {
    case LogLevel::Info: return QStringLiteral("💡");
    case LogLevel::Warning: return QStringLiteral("⚠️");
    case LogLevel::Error: return QStringLiteral("⛔");
    default: return {};
    }
}

// Opens or makes `path` for appending without waiting (a FIFO planted at
// the name would otherwise hold the open until someone reads it) and keeps
// it only when it is a private regular file of this user: not a link, not a
// FIFO or device, not linked from elsewhere, not someone else's.
int openPrivateFile(const QByteArray &path, QString *problem)
{
    const int fd =
        ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
        *problem = QString::fromLocal8Bit(strerror(errno));
        return -1;
    }
    struct stat st { };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1) {
        *problem = QStringLiteral("not a private regular file of this user");
        ::close(fd);
        return -1;
    }
    // Writes to a regular file may block as they always do.
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // A file left by an older run may be readable by others.
    if ((st.st_mode & 07777) != 0600)
        ::fchmod(fd, 0600);
    return fd;
}

QString coloured(int n, const QString &line)
{
    return QStringLiteral("\x1b[38;5;%1m").arg(n) + line + QStringLiteral("\x1b[0m");
}
} // namespace

TimeLogger::TimeLogger(Options options)
    : m_options(std::move(options))
{
    m_filter.level = LogLevel::Info;
    if (!m_options.clock)
        m_options.clock = [] { return QDateTime::currentDateTime(); };
    openFile();
}

TimeLogger::~TimeLogger()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString TimeLogger::levelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Trace: return QStringLiteral("TRACE");
    case LogLevel::Debug: return QStringLiteral("DEBUG");
    case LogLevel::Info: return QStringLiteral("INFO");
    case LogLevel::Warning: return QStringLiteral("WARNING");
    case LogLevel::Error: return QStringLiteral("ERROR");
    }
    return {};
}

QStringList TimeLogger::frame(LogLevel level, const QString &prefixedText)
{
    const int n = colourOf(level);
    const QString symbol = symbolOf(level);
    QStringList lines;
    lines << coloured(n, QStringLiteral("┌") + QString(kFrameWidth, QChar(0x2500)));
    for (const QString &line : prefixedText.split(QLatin1Char('\n')))
        lines << coloured(n, QStringLiteral("│ ") + symbol + QLatin1Char(' ') + line);
    lines << coloured(n, QStringLiteral("└") + QString(kFrameWidth, QChar(0x2500)));
    return lines;
}

void TimeLogger::openFile()
{
    const QDate day = m_options.clock().date();
    const QString stem = m_options.tempDir + QLatin1String(kLogFilePrefix) + day.toString(QStringLiteral("yyyy-MM-dd"));
    // The temporary directory is shared with other users, and the day's
    // name is known to all of them: the first user of a day owns it, and
    // anyone may leave a link, a FIFO or a file of their own under it, today
    // or for a day to come. When the shared name is not ours, the log goes
    // to a name of this user's own beside it, and when that is taken too, to
    // a new file only this run can have made. None of this waits.
    const QString shared = stem + QLatin1String(kLogFileSuffix);
    const QString own = stem + QStringLiteral(".%1").arg(::geteuid()) + QLatin1String(kLogFileSuffix);
    QStringList problems;
    QString problem;
    for (const QString &path : {shared, own}) {
        m_fd = openPrivateFile(QFile::encodeName(path), &problem);
        if (m_fd >= 0) {
            m_filePath = path;
            break;
        }
        problems << path + QStringLiteral(": ") + problem;
    }
    if (m_fd < 0) {
        QByteArray pattern =
            QFile::encodeName(stem + QStringLiteral(".%1.XXXXXX").arg(::geteuid())) + QByteArray(kLogFileSuffix);
        const int fd = ::mkostemps(pattern.data(), int(std::strlen(kLogFileSuffix)), O_APPEND | O_CLOEXEC);
        if (fd >= 0) {
            m_fd = fd;
            m_filePath = QFile::decodeName(pattern);
        } else {
            problems << QFile::decodeName(pattern) + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errno));
            m_filePath = shared;
        }
    }
    if (problems.isEmpty())
        return;
    const QString warning = m_fd >= 0 ? QStringLiteral("Log file not used (%1); logging to %2.")
                                            .arg(problems.join(QStringLiteral("; ")), m_filePath)
                                      : QStringLiteral("Log file not used (%1); logging to the console only.")
                                            .arg(problems.join(QStringLiteral("; ")));
    for (const QString &line : frame(LogLevel::Warning, warning))
        std::fprintf(m_options.console, "%s\n", line.toUtf8().constData());
}

void TimeLogger::writeFile(const QByteArray &bytes)
{
    if (m_fd < 0)
        return;
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return; // a full disk must not stop the application
        }
        p += n;
        left -= n;
    }
}

void TimeLogger::log(LogLevel level, const QString &message)
{
    if (!m_filter.shouldLog(level))
        return;
    const QString prefixed = m_options.clock().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char(' ')
                             + levelName(level) + QLatin1Char(' ') + message;
    const QStringList lines = frame(level, prefixed);
    writeFile((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    for (const QString &line : lines)
        std::fprintf(m_options.console, "%s\n", line.toUtf8().constData());
    std::fflush(m_options.console);
}

TimeLogger &logger()
{
    static TimeLogger instance({seams::tempDir(), [] { return seams::now(); }, stdout});
    return instance;
}

} // namespace qx
