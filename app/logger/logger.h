#pragma once

#include "text_form.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <source_location>

namespace qx {

enum class LogLevel { Trace, Debug, Info, Warning, Error };

// One logging category per area of the client. Each writes info and above;
// debug (and trace, which is debug in Qt's terms) is off until a rule
// switches it on, e.g. QT_LOGGING_RULES="qx.vpn.debug=true".
namespace logArea {
const QLoggingCategory &app();   // qx.app: start-up, platform layers, the rest
const QLoggingCategory &model(); // qx.model: account, nodes, service calls
const QLoggingCategory &vpn();   // qx.vpn: the VPN platforms
const QLoggingCategory &ui();    // qx.ui: controllers of the screens, desktop shell
// The area of a source file, by the folder it lives in.
const QLoggingCategory &of(const char *sourceFile);
} // namespace logArea

// The process-wide logger: time stamp and level in front of every message,
// a frame around it, written to the console and to the day's log file in the
// temporary directory. Whether a message is written is up to its area's
// logging category; the area is that of the calling source file unless one
// is given.
class TimeLogger {
public:
    struct Options {
        QString tempDir;                  // where the day's file lives
        std::function<QDateTime()> clock; // local time
        std::FILE *console = stdout;
    };
    explicit TimeLogger(Options options);
    ~TimeLogger();
    TimeLogger(const TimeLogger &) = delete;
    TimeLogger &operator=(const TimeLogger &) = delete;

    // Writes one event, framed, whatever the categories say.
    void log(LogLevel level, const QString &message);

    // Trace is debug in Qt's terms (the area's debug switch covers both);
    // its events keep TRACE in the frame, as they never pass through Qt's
    // message handler.
#if defined(__cpp_lib_source_location)
    using Where = std::source_location;
#else
    // clang 14 (the fuzz build's) has no std::source_location with
    // libstdc++; the file name is all that is taken from it.
    struct Where {
        static constexpr Where current(const char *file = __builtin_FILE()) { return {file}; }
        constexpr const char *file_name() const { return file; }
        const char *file;
    };
#endif
    template <typename T> void trace(const T &m, Where w = Where::current()) { trace(logArea::of(w.file_name()), m); }
    template <typename T> void debug(const T &m, Where w = Where::current()) { debug(logArea::of(w.file_name()), m); }
    template <typename T> void info(const T &m, Where w = Where::current()) { info(logArea::of(w.file_name()), m); }
    template <typename T> void warning(const T &m, Where w = Where::current())
    {
        warning(logArea::of(w.file_name()), m);
    }
    template <typename T> void error(const T &m, Where w = Where::current()) { error(logArea::of(w.file_name()), m); }

    template <typename T> void trace(const QLoggingCategory &area, const T &m) { logValue(area, LogLevel::Trace, m); }
    template <typename T> void debug(const QLoggingCategory &area, const T &m) { logValue(area, LogLevel::Debug, m); }
    template <typename T> void info(const QLoggingCategory &area, const T &m) { logValue(area, LogLevel::Info, m); }
    template <typename T> void warning(const QLoggingCategory &area, const T &m)
    {
        logValue(area, LogLevel::Warning, m);
    }
    template <typename T> void error(const QLoggingCategory &area, const T &m) { logValue(area, LogLevel::Error, m); }

    // Whether messages of `level` are written from the calling file's area:
    // lets a caller skip building a costly message that would be dropped.
    bool enabled(LogLevel level, Where w = Where::current()) const
    {
        return enabledIn(logArea::of(w.file_name()), level);
    }
    static bool enabledIn(const QLoggingCategory &area, LogLevel level);

    QString filePath() const { return m_filePath; }
    bool fileOpen() const { return m_fd >= 0; }

    static QString levelName(LogLevel level);
    // The framed, coloured lines of one event, without line ends.
    static QStringList frame(LogLevel level, const QString &prefixedText);

private:
    template <typename T> void logValue(const QLoggingCategory &area, LogLevel level, const T &m)
    {
        if (!enabledIn(area, level))
            return; // nothing the area's category drops is formatted
        if constexpr (std::is_convertible_v<T, QString>)
            log(level, QString(m));
        else
            log(level, textForm(QVariant::fromValue(m)));
    }
    void openFile();
    void writeFile(const QByteArray &bytes);

    Options m_options;
    QString m_filePath;
    int m_fd = -1;
    QRecursiveMutex m_writing; // events of several threads stay whole
};

// Sets up the process logger with the composition root's folder and clock
// (the console is always standard output), and makes it the handler of
// Qt's messages: Qt's own and QML's warnings and errors, and whatever their
// categories' rules let through, are framed and written the same way. Call
// it before anything logs. A logger() used earlier writes to the system's
// temporary folder by the system clock; it stays valid, as references to it
// may be held, but later events go to the installed one.
void installLogger(TimeLogger::Options options);

// The process logger.
TimeLogger &logger();

} // namespace qx
