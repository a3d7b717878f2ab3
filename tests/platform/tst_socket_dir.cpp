// Where Unix sockets go: a short private directory, whatever TMPDIR and
// XDG_RUNTIME_DIR look like, or at once a message that says why not.
#include "platform/socket_dir.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using qx::SocketDir;

namespace {
// Well beyond the 108 bytes that a Unix socket address has for its path on Linux, so no socket
// fits in a directory this deep.
constexpr int kDeep = 200;

// Makes an existing directory whose path is at least `length` characters.
QString deepDirectory(const QString &root, int length)
{
    QString path = root;
    // Each round adds 21 characters, so the path ends up at most 20 longer than asked for. A root
    // that is already long enough is returned as it is.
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
    // Runs on leaving the test function by whatever way, so the variable is restored even when a
    // failed check returns early. A variable that was set but empty is set to empty again, not
    // removed, which is why m_had is kept beside the value.
    ~EnvGuard()
    {
        if (m_had)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }
    void set(const QString &value) const
    {
        // A null string removes the variable, while an empty one that is not null sets it to
        // empty. The rows without a runtime directory pass QString() to get the first.
        if (value.isNull())
            qunsetenv(m_name);
        else
            qputenv(m_name, value.toUtf8());
    }

private:
    // Just the pointer is kept, so the name must outlive the guard. The tests pass string
    // literals.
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
        // The deep directories are really made, so they can be passed over for their length but
        // not for being missing. That case has a row of its own.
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

        // Declared outside the block so that the path is still known after the SocketDir is gone
        // and its removal can be checked.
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
            // Declared after the directory and therefore destroyed before it: the server closes
            // and removes its socket first, and the directory is removed after that.
            QLocalServer server;
            server.setSocketOptions(QLocalServer::UserAccessOption);
            QVERIFY2(server.listen(socket), qPrintable(server.errorString()));
            QVERIFY(QFileInfo::exists(socket));
        }
        QVERIFY2(!QFileInfo::exists(dirPath), "the directory outlived its owner");
    }

    // The limit is where Qt's local server stops listening, with the access
    // option the single-instance socket uses: that binds in a temporary
    // folder beside the name first ("<folder>/XXXXXX/s"), so a short name in
    // a deep folder is refused too.
    void limitIsWhereListenStops_data()
    {
        QTest::addColumn<int>("folderLength");
        QTest::addColumn<int>("nameLength");
        QTest::addColumn<bool>("listens");
        constexpr int kName = 40;
        // The folder gets what is left after the slash and the name: for 105 bytes that is 105 - 1
        // - 40 = 64. Paths of 105 and 106 bytes listen, 107 and 108 do not.
        for (int length = 105; length <= 108; ++length)
            QTest::addRow("%d bytes", length) << length - 1 - kName << kName << (length <= 106);
        // The temporary path adds 9 bytes to the folder, "/XXXXXX/s", so 97 gives 106 and still
        // fits, while 98 gives 107 and does not. The final path would be just 101 or 102 bytes, so
        // checking that alone would accept both.
        QTest::newRow("3-byte name in a 97-byte folder") << 97 << 3 << true;
        QTest::newRow("3-byte name in a 98-byte folder") << 98 << 3 << false;
    }
    void limitIsWhereListenStops()
    {
        QFETCH(int, folderLength);
        QFETCH(int, nameLength);
        QFETCH(bool, listens);
        QString folder = m_root.path() + QStringLiteral("/limit-%1-%2-").arg(folderLength).arg(nameLength);
        // Pads the folder to the exact length the row asks for. The part before it must not be
        // longer than that already: the first row starts with 40 characters and gets 24 more to
        // reach 64.
        folder += QString(folderLength - folder.size(), QLatin1Char('d'));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QLatin1Char('/') + QString(nameLength, QLatin1Char('n'));
        QCOMPARE(QFile::encodeName(folder).size(), folderLength);

        QLocalServer server;
        server.setSocketOptions(QLocalServer::UserAccessOption);
        QCOMPARE(server.listen(path), listens);
        // The prediction is compared with what listen() really did, so the limit in SocketDir
        // cannot drift away from Qt's behaviour unnoticed.
        QCOMPARE(SocketDir::fits(path), listens);
        if (listens) {
            QLocalSocket client;
            client.connectToServer(path);
            QVERIFY2(client.waitForConnected(1000), qPrintable(client.errorString()));
        }
    }

    // The user's own folder for sockets that a later start must find by
    // name: made 0700 when missing, and taken only when it is a folder (no
    // link) of this user with mode 0700, so that no one else can have put a
    // socket there.
    void userDirectory_data()
    {
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("missing") << "nothing" << QString();
        QTest::newRow("ours, 0700") << "folder 0700" << QString();
        QTest::newRow("ours, 0755") << "folder 0755"
                                    << "mode 0755";
        QTest::newRow("ours, 0700 with the sticky bit") << "folder 1700"
                                                        << "mode 01700";
        QTest::newRow("a link to our 0700 folder") << "link"
                                                   << "not a directory";
        QTest::newRow("a file") << "file"
                                << "not a directory";
        QTest::newRow("another user's, 0700") << "stranger's folder"
                                              << "belongs to user 65534";
    }
    void userDirectory()
    {
        QFETCH(QString, found);
        QFETCH(QString, refusal);
        // Each row has a folder of its own, named after its tag, so what one row creates is not
        // found by the next.
        const QString base = m_root.path() + QStringLiteral("/user/") + QLatin1String(QTest::currentDataTag());
        QVERIFY(QDir().mkpath(base));
        const QString expected = base + QStringLiteral("/quarnix-") + QString::number(::getuid());
        const QByteArray native = QFile::encodeName(expected);
        if (found.startsWith(QLatin1String("folder ")) || found == QLatin1String("stranger's folder")) {
            QVERIFY(QDir().mkpath(expected));
            // Skips the 7 characters of "folder " and reads the rest as octal, so "folder 1700"
            // gives mode 01700, the sticky bit included.
            const uint mode = found.startsWith(QLatin1String("folder ")) ? found.mid(7).toUInt(nullptr, 8) : 0700;
            // Set explicitly because the mode mkpath() gives a new folder depends on the umask.
            QCOMPARE(::chmod(native.constData(), mode), 0);
            if (found == QLatin1String("stranger's folder") && ::chown(native.constData(), 65534, 65534) != 0)
                QSKIP("only root can give a folder to another user");
        } else if (found == QLatin1String("link")) {
            QVERIFY(QDir().mkpath(base + QStringLiteral("/elsewhere")));
            // The target would be accepted if it were found directly. The link itself is thus the
            // sole ground for refusing this row, and following it would make the check pass
            // wrongly.
            QCOMPARE(::chmod(QFile::encodeName(base + QStringLiteral("/elsewhere")).constData(), 0700), 0);
            QVERIFY(QFile::link(base + QStringLiteral("/elsewhere"), expected));
        } else if (found == QLatin1String("file")) {
            QFile file(expected);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        QString error;
        const QString dir = SocketDir::userDirectory(base, &error);
        if (refusal.isEmpty()) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(dir, expected);
            struct stat st { };
            // lstat() looks at the entry itself, where stat() would follow a link and report on
            // its target.
            QCOMPARE(::lstat(native.constData(), &st), 0);
            QVERIFY(S_ISDIR(st.st_mode));
            QCOMPARE(st.st_uid, ::getuid());
            // The mask takes in the setuid, setgid and sticky bits, which 0777 would leave out, so
            // the mode has to be exactly 0700.
            QCOMPARE(st.st_mode & 07777, 0700u);
        } else {
            QVERIFY(dir.isEmpty());
            // A refusal has to name both the folder and the ground, so that the user can tell from
            // the message alone what to put right.
            QVERIFY2(error.contains(expected) && error.contains(refusal), qPrintable(error));
        }
    }

    void refusesWithPathAndLimit()
    {
        EnvGuard run("XDG_RUNTIME_DIR");
        run.set(QString());
        SocketDir dir(QStringLiteral("qx-test"));
        QVERIFY(dir.isValid());
        QString error;
        // The name alone is as long as the whole path may be, so with any folder and a slash in
        // front of it the path is too long. The directory itself stays valid; just this request is
        // refused.
        const QString name(SocketDir::kMaxSocketPath, QLatin1Char('s'));
        QVERIFY(dir.socketPath(name, &error).isEmpty());
        QVERIFY2(error.contains(dir.path() + "/sss"), qPrintable(error));
        QVERIFY2(error.contains(QString::number(SocketDir::kMaxSocketPath)), qPrintable(error));

        // No candidate leaves room for such a name: no directory at all.
        SocketDir none(QStringLiteral("qx-test"), SocketDir::kMaxSocketPath);
        QVERIFY(!none.isValid());
        QVERIFY2(none.errorString().contains(QString::number(SocketDir::kMaxSocketPath)),
                 qPrintable(none.errorString()));
        // An object without a directory refuses even a short name and passes on the error from its
        // construction, replacing the text left in error by the earlier call.
        QVERIFY(none.socketPath(QStringLiteral("bus"), &error).isEmpty());
        QCOMPARE(error, none.errorString());
    }
};

QTEST_GUILESS_MAIN(TestSocketDir)
#include "tst_socket_dir.moc"
