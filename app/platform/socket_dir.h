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
    // Bytes a socket path may hold, without the terminating NUL: one less
    // than `sun_path` leaves for a C string, which is what Qt's local
    // sockets accept (a 107-byte path is refused with "Name error").
    static const int kMaxSocketPath;
    // With an access option QLocalServer binds in "<folder>/XXXXXX/s" first
    // and renames the socket to its name: that path must fit too.
    static constexpr int kListenDetour = 9;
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

    // True when a local server can listen on `path`: the path and the
    // temporary one beside it fit a socket address.
    static bool fits(const QString &path);

    // This user's own folder under `base`, for sockets that a later process
    // must find again by name: "<base>/quarnix-<uid>", made 0700 when
    // missing. Empty, with `error` saying why, unless it is a directory (not
    // a link) owned by this user with mode 0700: anything else someone else
    // may have made or may write into.
    static QString userDirectory(const QString &base, QString *error = nullptr);
    // Where userDirectory() is placed outside the tests.
    static constexpr auto kUserBase = "/tmp";
    // "Unix socket path <path> is N bytes long; at most M fit."
    static QString tooLongMessage(const QString &path);

private:
    QString m_path;
    QString m_error;
};

} // namespace qx
