// Qt's and QML's messages in the day's file, once the composition root has
// installed the logger; the logger before that.
#include "logger/logger.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace qx;

namespace {
// Checks that messages from Qt and QML end up in the process-wide logger's file, framed like the
// program's own. initTestCase() runs first: it uses logger() before installation, then installs
// one with a temporary folder and a fixed clock, which the later tests write to. Since those tests
// share one file, each makes a Written before it sends its message and examines just what was
// added after that point.
const QDateTime kNow(QDate(2024, 5, 1), QTime(8, 30, 0), Qt::LocalTime);
// The name begins with "qt.", which places this category among Qt's own for the tests below.
Q_LOGGING_CATEGORY(lcQtLike, "qt.somewhere")

QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// What the process logger wrote to its file since it was made.
struct Written {
    // Takes the file's present size as the starting point, so create it after installing the
    // logger and before the message under test.
    qint64 from = QFileInfo(logger().filePath()).size();
    QString text() const
    {
        QFile f(logger().filePath());
        // Opens the file afresh and skips to the remembered size. A failed open or seek also reads
        // as empty.
        return f.open(QIODevice::ReadOnly) && f.seek(from) ? QString::fromUtf8(f.readAll()) : QString();
    }
};
} // namespace

class TestQtMessages : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    // A logger() before installLogger() writes to the system's temporary
    // folder; installing then moves the log to the given folder and clock,
    // and the early logger stays usable.
    void initTestCase()
    {
        // The reference is kept across the installation on purpose: the early logger is used again
        // further down.
        TimeLogger &early = logger();
        early.info("before install");
        // Both sides go through QFileInfo, so that they are compared as absolute paths in the same
        // form.
        QCOMPARE(QFileInfo(early.filePath()).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        QVERIFY(readAll(early.filePath()).contains("INFO before install"));

        // From this call on, logger() returns a different object; the comparison of addresses
        // below confirms it.
        installLogger({m_dir.path(), [] { return kNow; }});
        QCOMPARE(logger().filePath(), m_dir.path() + "/.app.running.2024-05-01.log");
        QVERIFY(&logger() != &early);
        logger().info("after install");
        early.info("early one still writes");
        QVERIFY(readAll(logger().filePath()).contains("2024-05-01 08:30:00 INFO after install"));
        // The early logger keeps its own file, and its text must not turn up in the installed one.
        QVERIFY(!readAll(logger().filePath()).contains("early one"));
    }

    // Qt's messages are framed like ours. Of Qt's own categories, warnings
    // and errors are written; ours follow their rules.
    void qtMessages_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected"); // empty: nothing written
        QTest::newRow("qWarning") << ""
                                  << "qWarning"
                                  << "WARNING plain warning";
        QTest::newRow("qCritical") << ""
                                   << "qCritical"
                                   << "ERROR plain critical";
        QTest::newRow("warning of a Qt category") << ""
                                                  << "qCWarning"
                                                  << "WARNING qt.somewhere: category warning";
        QTest::newRow("debug of a Qt category") << ""
                                                << "qCDebug"
                                                << "";
        // For Qt's own categories a filter rule is not enough: debug stays out of the file even
        // when Qt lets the message through.
        QTest::newRow("debug of a Qt category, even when its rule is on") << "qt.somewhere.debug=true"
                                                                          << "qCDebug"
                                                                          << "";
        QTest::newRow("qDebug") << ""
                                << "qDebug"
                                << "";
        QTest::newRow("debug of ours, off") << ""
                                            << "ours"
                                            << "";
        // A program category does follow its rule; the next row shows that a rule for another area
        // has no effect on it.
        QTest::newRow("debug of ours, switched on") << "qx.vpn.debug=true"
                                                    << "ours"
                                                    << "DEBUG vpn detail";
        QTest::newRow("debug of ours, another area on") << "qx.ui.debug=true"
                                                        << "ours"
                                                        << "";
    }
    void qtMessages()
    {
        QFETCH(QString, rules);
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QLoggingCategory::setFilterRules(rules);
        // The rules are global to the process, so they are cleared however the test function is
        // left.
        const auto reset = qScopeGuard([] { QLoggingCategory::setFilterRules({}); });
        Written written;
        if (source == "qWarning")
            qWarning("plain warning");
        else if (source == "qCritical")
            qCritical("plain critical");
        else if (source == "qCWarning")
            qCWarning(lcQtLike, "category warning");
        else if (source == "qCDebug")
            qCDebug(lcQtLike, "category debug");
        else if (source == "qDebug")
            qDebug("plain debug");
        else if (source == "ours")
            qCDebug(logArea::vpn, "vpn detail");
        const QString text = written.text();
        // An empty expectation is strict: a single byte added to the file fails the row, whatever
        // it says.
        if (expected.isEmpty())
            QCOMPARE(text, QString());
        else
            QVERIFY2(text.contains("2024-05-01 08:30:00 " + expected), qPrintable(text));
    }

    // QML's warnings and errors reach the file: console.warn/error, and an
    // error of a binding that names its file.
    void qmlMessages_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<QString>("expected");
        QTest::newRow("console.warn") << QByteArray("import QtQml\nQtObject { Component.onCompleted: "
                                                    "console.warn('careful from qml') }")
                                      << "WARNING qml: careful from qml";
        QTest::newRow("console.error") << QByteArray("import QtQml\nQtObject { Component.onCompleted: "
                                                     "console.error('broken from qml') }")
                                       << "ERROR qml: broken from qml";
        QTest::newRow("bad binding") << QByteArray("import QtQml\nQtObject { property int n: noSuchThing.size }")
                                     << "Bad.qml:2: ReferenceError: noSuchThing is not defined";
        QTest::newRow("console.log") << QByteArray("import QtQml\nQtObject { Component.onCompleted: "
                                                   "console.log('chatter from qml') }")
                                     << "";
    }
    void qmlMessages()
    {
        QFETCH(QByteArray, qml);
        QFETCH(QString, expected);
        // Made before the engine, so that messages from loading the component count as well.
        Written written;
        // Declared before the component and the object, so it is destroyed after both of them.
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // The source comes from memory; the URL just gives it a name for messages.
        component.setData(qml, QUrl("qrc:/test/Bad.qml"));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // Creating the object evaluates the binding and runs Component.onCompleted, so the
        // messages appear during this call. The caller owns the object that create() returns.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY(object);
        const QString text = written.text();
        // For console.log just its own words must be absent; other output in the file would not
        // fail this row, unlike in qtMessages().
        if (expected.isEmpty())
            QVERIFY2(!text.contains("chatter"), qPrintable(text));
        else
            QVERIFY2(text.contains(expected), qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(TestQtMessages)
#include "tst_qt_messages.moc"
