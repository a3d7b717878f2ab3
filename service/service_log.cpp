/*
 * Writes lines stamped with local time to standard error, flushing each one so that it appears at
 * once.
 */
#include "service_log.h"

#include <QDateTime>

#include <cstdio>

namespace qx::service {

void serviceLog(const QString &line)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    std::fprintf(stderr, "%s quarnix-service: %s\n", qPrintable(stamp), qPrintable(line));
    std::fflush(stderr);
}

} // namespace qx::service
