#pragma once

#include "text_form.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>

namespace qx {

enum class LogLevel { Trace, Debug, Info, Warning, Error };

// Decides per event whether it is written: info and above.
class MyFilter {
public:
    LogLevel level = LogLevel::Info;
    bool shouldLog(LogLevel l) const { return l >= level; }
};

// The process-wide logger: time stamp and level in front of every message,
// a frame around it, written to the console and to the day's log file in the
// temporary directory.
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

    void log(LogLevel level, const QString &message);

    template <typename T> void trace(const T &m) { logValue(LogLevel::Trace, m); }
    template <typename T> void debug(const T &m) { logValue(LogLevel::Debug, m); }
    template <typename T> void info(const T &m) { logValue(LogLevel::Info, m); }
    template <typename T> void warning(const T &m) { logValue(LogLevel::Warning, m); }
    template <typename T> void error(const T &m) { logValue(LogLevel::Error, m); }

    // Whether messages of `level` are written: lets a caller skip building
    // a costly message that would be dropped.
    bool enabled(LogLevel level) const { return m_filter.shouldLog(level); }

    QString filePath() const { return m_filePath; }
    bool fileOpen() const { return m_fd >= 0; }

    static QString levelName(LogLevel level);
    // The framed, coloured lines of one event, without line ends.
    static QStringList frame(LogLevel level, const QString &prefixedText);

private:
    template <typename T> void logValue(LogLevel level, const T &m)
    {
        if (!m_filter.shouldLog(level))
            return; // nothing below info is formatted
        if constexpr (std::is_convertible_v<T, QString>)
            log(level, QString(m));
        else
            log(level, textForm(QVariant::fromValue(m)));
    }
    void openFile();
    void writeFile(const QByteArray &bytes);

    Options m_options;
    MyFilter m_filter;
    QString m_filePath;
    int m_fd = -1;
};

// The process-wide logger, created at its first use.
TimeLogger &logger();

} // namespace qx
