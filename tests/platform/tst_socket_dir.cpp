// Where Unix sockets go: a short private directory, whatever TMPDIR and
// XDG_RUNTIME_DIR look like, or at once a message that says why not.
#include "platform/socket_dir.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using qx::SocketDir;

namespace {
constexpr int kDeep = 200;

// Makes an existing directory whose path is at least `length` characters.
QString deepDirectory(const QString &root, int length)
{
    QString path = root;
    while (path.size() < length)
        path += QStringLiteral("/deep-directory-level");
    QDir().mkpath(path);
    return path;
}

// Restores an environment variable when the test is done.
class EnvGuard {
public:
    explicit EnvGuard(const char *name)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_value(qgetenv(name))
    {
    }
    ~EnvGuard()
    {
        if (m_had)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }
    void set(const QString &value) const
    {
        if (value.isNull())
            qunsetenv(m_name);
        else
            qputenv(m_name, value.toUtf8());
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_value;
};
} // namespace

class TestSocketDir : public QObject {
    Q_OBJECT
    QTemporaryDir m_root{QStringLiteral("/tmp/qx-sockdir-test-XXXXXX")};

private slots:
    void placesAUsableSocket_data()
    {
        QTest::addColumn<QString>("tmpdir");
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<QString>("expectedBase");
        const QString deep = deepDirectory(m_root.path() + "/a", kDeep);
        const QString shortRuntime = m_root.path() + "/run";
        QDir().mkpath(shortRuntime);
        QTest::newRow("deep TMPDIR and runtime dir") << deep << deepDirectory(m_root.path() + "/b", kDeep) << "/tmp";
        QTest::newRow("deep TMPDIR, short runtime dir") << deep << shortRuntime << shortRuntime;
        QTest::newRow("no runtime dir") << deep << QString() << "/tmp";
        QTest::newRow("relative runtime dir") << deep << "run"
                                              << "/tmp";
        QTest::newRow("runtime dir missing") << deep << m_root.path() + "/missing"
                                             << "/tmp";
    }
    void placesAUsableSocket()
    {
        QFETCH(QString, tmpdir);
        QFETCH(QString, runtime);
        QFETCH(QString, expectedBase);
        QVERIFY(tmpdir.size() >= kDeep);
        EnvGuard tmp("TMPDIR"), run("XDG_RUNTIME_DIR");
        tmp.set(tmpdir);
        run.set(runtime);

        QString dirPath;
        {
            SocketDir dir(QStringLiteral("qx-test"));
            QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
            dirPath = dir.path();
            QCOMPARE(QFileInfo(dirPath).path(), expectedBase);
            struct stat st { };
            QCOMPARE(::stat(QFile::encodeName(dirPath).constData(), &st), 0);
            QCOMPARE(st.st_mode & 0777, 0700u);

            QString error;
            const QString socket = dir.socketPath(QStringLiteral("bus"), &error);
            QVERIFY2(!socket.isEmpty(), qPrintable(error));
            QLocalServer server;
            server.setSocketOptions(QLocalServer::UserAccessOption);
            QVERIFY2(server.listen(socket), qPrintable(server.errorString()));
            QVERIFY(QFileInfo::exists(socket));
        }
        QVERIFY2(!QFileInfo::exists(dirPath), "the directory outlived its owner");
    }

    void refusesWithPathAndLimit()
    {
        EnvGuard run("XDG_RUNTIME_DIR");
        run.set(QString());
        SocketDir dir(QStringLiteral("qx-test"));
        QVERIFY(dir.isValid());
        QString error;
        const QString name(SocketDir::kMaxSocketPath, QLatin1Char('s'));
        QVERIFY(dir.socketPath(name, &error).isEmpty());
        QVERIFY2(error.contains(dir.path() + "/sss"), qPrintable(error));
        QVERIFY2(error.contains(QString::number(SocketDir::kMaxSocketPath)), qPrintable(error));

        // No candidate leaves room for such a name: no directory at all.
        SocketDir none(QStringLiteral("qx-test"), SocketDir::kMaxSocketPath);
        QVERIFY(!none.isValid());
        QVERIFY2(none.errorString().contains(QString::number(SocketDir::kMaxSocketPath)),
                 qPrintable(none.errorString()));
        QVERIFY(none.socketPath(QStringLiteral("bus"), &error).isEmpty());
        QCOMPARE(error, none.errorString());
    }
};

QTEST_GUILESS_MAIN(TestSocketDir)
#include "tst_socket_dir.moc"
