#pragma once

#include <QString>

namespace qx {

// A private directory (0700) for Unix sockets, placed so that every socket
// path in it fits `sockaddr_un::sun_path`: under $XDG_RUNTIME_DIR when that
// leaves room, otherwise under /tmp. Never under $TMPDIR or a build tree,
// which may lie arbitrarily deep. The directory and what is in it are removed
// when this object goes.
class SocketDir {
public:
    // Bytes a socket path may hold, without the terminating NUL.
    static const int kMaxSocketPath;
    // The longest socket name a directory leaves room for unless told.
    static constexpr int kDefaultNameRoom = 24;

    // `prefix` starts the directory's name; `nameRoom` is the length of the
    // longest socket name that will be placed in it.
    explicit SocketDir(const QString &prefix, int nameRoom = kDefaultNameRoom);
    ~SocketDir();
    SocketDir(const SocketDir &) = delete;
    SocketDir &operator=(const SocketDir &) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    // Why there is no directory: every candidate and why it failed.
    QString errorString() const { return m_error; }
    QString path() const { return m_path; }

    // The path of the socket `name` in the directory; empty, with `error`
    // naming the path and the limit, when it would not fit.
    QString socketPath(const QString &name, QString *error = nullptr) const;

    // True when `path` fits a socket address.
    static bool fits(const QString &path);
    // "Unix socket path <path> is N bytes long; at most M fit."
    static QString tooLongMessage(const QString &path);

private:
    QString m_path;
    QString m_error;
};

} // namespace qx
