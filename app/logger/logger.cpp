#include "logger.h"

#include <QDir>
#include <QFile>

#include <atomic>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qx {

namespace logArea {
// Debug and trace stay off until a rule switches them on.
Q_LOGGING_CATEGORY(lcApp, "qx.app", QtInfoMsg)
Q_LOGGING_CATEGORY(lcModel, "qx.model", QtInfoMsg)
Q_LOGGING_CATEGORY(lcVpn, "qx.vpn", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUi, "qx.ui", QtInfoMsg)

const QLoggingCategory &app() { return lcApp(); }
const QLoggingCategory &model() { return lcModel(); }
const QLoggingCategory &vpn() { return lcVpn(); }
const QLoggingCategory &ui() { return lcUi(); }

const QLoggingCategory &of(const char *sourceFile)
{
    const std::string_view file(sourceFile ? sourceFile : "");
    const auto in = [&file](std::string_view folder) { return file.find(folder) != std::string_view::npos; };
    if (in("zephyx_vpn/"))
        return lcVpn();
    if (in("app/model/"))
        return lcModel();
    if (in("app/ui/") || in("app/desktop/"))
        return lcUi();
    return lcApp();
}
} // namespace logArea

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

bool TimeLogger::enabledIn(const QLoggingCategory &area, LogLevel level)
{
    switch (level) {
    case LogLevel::Trace:
    case LogLevel::Debug: return area.isDebugEnabled();
    case LogLevel::Info: return area.isInfoEnabled();
    case LogLevel::Warning: return area.isWarningEnabled();
    case LogLevel::Error: return area.isCriticalEnabled();
    }
    return false;
}

void TimeLogger::log(LogLevel level, const QString &message)
{
    const QMutexLocker<QRecursiveMutex> locked(&m_writing);
    const QString prefixed = m_options.clock().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char(' ')
                             + levelName(level) + QLatin1Char(' ') + message;
    const QStringList lines = frame(level, prefixed);
    writeFile((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    for (const QString &line : lines)
        std::fprintf(m_options.console, "%s\n", line.toUtf8().constData());
    std::fflush(m_options.console);
}

namespace {
std::atomic<TimeLogger *> g_logger{nullptr};

bool isOurs(const char *category) { return category && std::string_view(category).starts_with("qx."); }

// Qt's messages, QML's among them, framed like our own events. Ours log
// straight to the logger (trace keeps its label that way); one that comes
// through qCDebug(logArea::vpn()) and the like is let through by its
// category and written as it is. Of Qt's own categories, warnings and
// errors are written; their debug and info output is Qt's chatter.
void handleQtMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    LogLevel level = LogLevel::Debug;
    switch (type) {
    case QtDebugMsg: level = LogLevel::Debug; break;
    case QtInfoMsg: level = LogLevel::Info; break;
    case QtWarningMsg: level = LogLevel::Warning; break;
    case QtCriticalMsg:
    case QtFatalMsg: level = LogLevel::Error; break;
    }
    const bool ours = isOurs(context.category);
    if (!ours && level < LogLevel::Warning)
        return;
    const bool plain = ours || !context.category || std::string_view(context.category) == "default";
    logger().log(level, plain ? message : QString::fromLatin1(context.category) + QStringLiteral(": ") + message);
}
} // namespace

void installLogger(TimeLogger::Options options)
{
    options.console = stdout;
    // The one a logger() before this made is kept: references to it may
    // still be in use.
    g_logger.store(new TimeLogger(std::move(options)));
    qInstallMessageHandler(handleQtMessage);
}

TimeLogger &logger()
{
    if (TimeLogger *installed = g_logger.load())
        return *installed;
    // Used before the composition root installed one.
    [[maybe_unused]] static TimeLogger *early = [] {
        QString dir = QDir::tempPath();
        while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
            dir.chop(1);
        auto *made = new TimeLogger({dir, {}, stdout});
        TimeLogger *none = nullptr;
        return g_logger.compare_exchange_strong(none, made) ? made : (delete made, none);
    }();
    return *g_logger.load();
}

} // namespace qx
