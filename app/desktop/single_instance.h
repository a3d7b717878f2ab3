#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace qx {

// One client per set of preferences. The first start holds a lock file next
// to the preference file and listens on a local socket; a later start finds
// the lock taken, asks the first one over the socket to show its window, and
// ends without opening the preferences.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim { First, HandedOver, Failed };

    // How long a later start waits for the first one to listen and answer.
    static constexpr int kHandOverTimeoutMs = 5000;
    static constexpr int kRetryDelayMs = 50;
    static constexpr auto kShowRequest = "show\n";

    // `dir` is the folder of the preference file this process would use.
    explicit SingleInstance(const QString &dir, QObject *parent = nullptr);
    ~SingleInstance() override;

    // First: this process is the one; HandedOver: the first one was asked to
    // show its window (exit 0); Failed: neither, with errorString().
    Claim claim();
    QString errorString() const { return m_error; }

    // Where `dir`'s instance may listen, in the order tried, named after the
    // folder's hash: $XDG_RUNTIME_DIR when a socket there fits, then this
    // user's private folder in /tmp (SocketDir::userDirectory()). The first
    // start listens on the first of them where it can; a later start asks
    // each in turn.
    static QStringList socketPathsFor(const QString &dir);
    // Where this process listens; empty before claim() or when nowhere.
    QString socketPath() const { return m_server.isListening() ? m_server.fullServerName() : QString(); }

Q_SIGNALS:
    // A later start asked for the window.
    void showRequested();

private:
    bool listen();
    bool handOver();
    void onConnection();

    QString m_dir;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
    QString m_error;
};

} // namespace qx
