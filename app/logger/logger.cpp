#include "logger.h"

#include "platform/seams.h"

#include <QFile>

#include <cerrno>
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
    m_filePath = m_options.tempDir + QLatin1String(kLogFilePrefix) + day.toString(QStringLiteral("yyyy-MM-dd"))
                 + QLatin1String(kLogFileSuffix);
    const QByteArray native = QFile::encodeName(m_filePath);
    // The temporary directory is shared with other users: never follow a
    // link planted there, and only write into a regular file that is ours.
    const int fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    QString problem;
    if (fd < 0) {
        problem = QString::fromLocal8Bit(strerror(errno));
    } else {
        struct stat st { };
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1) {
            problem = QStringLiteral("the file is not a private regular file of this user");
            ::close(fd);
        } else {
            // A file left by an older run may be readable by others.
            if ((st.st_mode & 07777) != 0600)
                ::fchmod(fd, 0600);
            m_fd = fd;
        }
    }
    if (m_fd < 0) {
        const QString warning =
            QStringLiteral("Log file %1 not used (%2); logging to the console only.").arg(m_filePath, problem);
        for (const QString &line : frame(LogLevel::Warning, warning))
            std::fprintf(m_options.console, "%s\n", line.toUtf8().constData());
    }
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
