/*
 * Builds the certificate path and rewrites a private text file when its content differs, reporting
 * a failed step as false.
 */
#include "private_file.h"

#include "platform/seams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zephyx {

namespace {
constexpr auto kOwnerOnlyDir = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr auto kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
} // namespace

QString certificateFilePath() { return qx::seams::dataDir() + QLatin1Char('/') + QLatin1String(kCertificateFileName); }

bool writePrivateTextIfChanged(const QString &path, const QString &text)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const bool same = QString::fromUtf8(file.readAll()).trimmed() == text.trimmed();
        file.close();
        if (same)
            return true;
    }
    const QString dir = QFileInfo(path).absolutePath();
    // mkpath() also succeeds for a directory that already exists, so the permissions are set in
    // that case too.
    if (!QDir().mkpath(dir) || !QFile::setPermissions(dir, kOwnerOnlyDir))
        return false;
    // Take away other users' access before anything is written.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !file.setPermissions(kOwnerOnlyFile))
        return false;
    const QByteArray bytes = text.toUtf8();
    // QFile buffers writes, so a full disk may show up at flush() rather than in the byte count.
    return file.write(bytes) == bytes.size() && file.flush();
}

} // namespace zephyx
