/*
 * Draws random values from OpenSSL and handles files and directories meant for their owner alone.
 * New files go through writePrivateFile(), which fills a temporary file and renames it over the
 * target, so a reader sees either the old content or the complete new one.
 * readOrCreatePrivateFile() builds on it, while readSecretFile() only reads, and refuses wide
 * permissions instead of correcting them. File errors come back as a return value with optional
 * text, but a failing random source throws.
 */
#include "secrets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace qx::service {

namespace {
constexpr mode_t kPrivateDirMode = 0700;
constexpr mode_t kAllPermissions = 07777;
constexpr qint64 kMaxSecretFileBytes = 4096;
} // namespace

QByteArray randomBytes(int count)
{
    QByteArray out(count, Qt::Uninitialized);
    // RAND_bytes returns 1 on success only. Throwing keeps the uninitialised buffer from being
    // used as a random value.
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char *>(out.data()), count) != 1)
        throw std::runtime_error("the random source failed");
    return out;
}

QString randomDigits(int count)
{
    constexpr int kLimit = 250; // 25 * 10: bytes at or above are drawn again
    QString out;
    while (out.size() < count) {
        // Bytes 250 to 255 are skipped because they would make the digits 0 to 5 more likely than
        // the rest. Byte 137 gives 7. Drawing twice the count makes a second round rare.
        for (char c : randomBytes(count * 2)) {
            const auto b = static_cast<unsigned char>(c);
            if (b < kLimit && out.size() < count)
                out.append(QLatin1Char(char('0' + b % 10)));
        }
    }
    return out;
}

QString randomHex(int bytes) { return QString::fromLatin1(randomBytes(bytes).toHex()); }

bool writePrivateFile(const QString &path, const QByteArray &bytes, QString *error)
{
    const QByteArray target = QFile::encodeName(path);
    // The temporary file sits beside the target because rename() works only within one file
    // system. The random suffix keeps simultaneous writers apart, and O_EXCL refuses a name that
    // already exists.
    const QByteArray temp = target + ".tmp" + randomHex(4).toLatin1();
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    auto fail = [&](const char *what) {
        if (error)
            *error = QStringLiteral("%1 %2: %3")
                         .arg(QLatin1String(what), path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    };
    if (fd < 0)
        return fail("cannot create");
    qint64 written = 0;
    while (written < bytes.size()) {
        // write() may accept fewer bytes than asked, so the loop goes on from what was written; an
        // interrupted call is simply repeated.
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            ::unlink(temp.constData());
            return fail("cannot write");
        }
        written += n;
    }
    ::fchmod(fd, 0600);
    // The data is flushed to disk before the rename, so that the final name does not come to point
    // at content that a crash could lose.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(temp.constData());
        return fail("cannot write");
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        ::unlink(temp.constData());
        return fail("cannot replace");
    }
    return true;
}

std::optional<QByteArray> readOrCreatePrivateFile(const QString &path, const QByteArray &fresh, QString *error)
{
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray content = f.readAll().trimmed();
        if (!content.isEmpty()) {
            // Narrow a file that someone widened.
            ::chmod(QFile::encodeName(path).constData(), 0600);
            return content;
        }
    }
    if (!writePrivateFile(path, fresh + '\n', error))
        return std::nullopt;
    // Returned without the newline that was written, matching what a later call reads after
    // trimming. `fresh` should therefore have no white space at its ends.
    return fresh;
}

bool ensurePrivateDir(const QString &dir, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!QFileInfo(dir).isDir() && !QDir().mkpath(dir))
        return fail(QStringLiteral("cannot create %1").arg(dir));
    // An existing directory may have been made wider, or by someone else.
    const QByteArray path = QFile::encodeName(dir);
    struct stat st { };
    if (::stat(path.constData(), &st) != 0)
        return fail(QStringLiteral("cannot inspect %1: %2").arg(dir, QString::fromLocal8Bit(std::strerror(errno))));
    // Checked before the chmod, which would succeed on anyone's directory when running as root.
    if (st.st_uid != ::geteuid())
        return fail(QStringLiteral("%1 belongs to another user").arg(dir));
    // The mask includes the setuid, setgid and sticky bits, so a directory of mode 1700 is also
    // reset to 0700.
    if ((st.st_mode & kAllPermissions) != kPrivateDirMode && ::chmod(path.constData(), kPrivateDirMode) != 0)
        return fail(
            QStringLiteral("cannot narrow %1 to mode 0700: %2").arg(dir, QString::fromLocal8Bit(std::strerror(errno))));
    return true;
}

std::optional<QByteArray> readSecretFile(const QString &path, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    struct stat st { };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return fail(QStringLiteral("cannot read %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    // A single group or other bit is enough to refuse: 0640 fails, while 0600 and 0400 pass.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return fail(QStringLiteral("%1 must not be open to group or others (chmod 600)").arg(path));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
    // An empty file gives an empty value, not a failure, so the caller must check for that itself.
    return f.read(kMaxSecretFileBytes).trimmed();
}

bool sameSecret(const QByteArray &a, const QByteArray &b)
{
    // CRYPTO_memcmp reads the same number of bytes from both sides, so the lengths must match
    // first. Its run time does not reveal where the contents differ.
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace qx::service
