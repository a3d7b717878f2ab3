#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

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

    // The socket of `dir`'s instance: in $XDG_RUNTIME_DIR when that has room,
    // otherwise in the temporary folder, named after the folder's hash.
    static QString socketPathFor(const QString &dir);

Q_SIGNALS:
    // A later start asked for the window.
    void showRequested();

private:
    bool listen();
    bool handOver();
    void onConnection();

    QString m_dir;
    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
    QString m_error;
};

} // namespace qx
