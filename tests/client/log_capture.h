#pragma once

#include "logger/logger.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace qx::test {

// Reads what the process logger wrote to its file since mark(): one text per
// event, without frame and colours.
class LogCapture {
public:
    LogCapture() { mark(); }

    void mark()
    {
        QFile f(logger().filePath());
        m_offset = f.open(QIODevice::ReadOnly) ? f.size() : 0;
    }

    QStringList events() const
    {
        QFile f(logger().filePath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        f.seek(m_offset);
        static const QRegularExpression colour(QStringLiteral("\x1b\\[[0-9;]*m"));
        QStringList out;
        for (QString line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            line.remove(colour);
            if (line.startsWith(QStringLiteral("│ ")))
                out.append(line.mid(2));
        }
        return out;
    }

    // Events that contain every one of `parts`.
    int count(const QStringList &parts) const
    {
        int n = 0;
        for (const QString &e : events()) {
            bool all = true;
            for (const QString &p : parts)
                all = all && e.contains(p);
            n += all ? 1 : 0;
        }
        return n;
    }
    int count(const QString &part) const { return count(QStringList{part}); }

private:
    qint64 m_offset = 0;
};

} // namespace qx::test
