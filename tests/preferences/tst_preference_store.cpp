// The preference file: private, atomic, and robust against damage.
#include "platform/preference_store.h"
#include "platform/seams.h"
#include "restore_guards.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/stat.h>

using namespace qx;

#ifndef Q_MOC_RUN // moc takes "struct stat" for a class of its own
namespace {
// Permission bits of a path. A failed stat() leaves the zero-initialised struct alone, so the
// result is then 0 and can't match the 0600 or 0700 the tests expect.
mode_t modeOf(const QString &path)
{
    struct stat st { };
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 0777;
}
} // namespace
#endif

// Each test works in its own QTemporaryDir, so no preference file passes from one test or data row
// to the next. Stores are often put in an inner scope because their destruction writes pending
// values; the checks after the scope then look at what reached the disk.
class TestPreferenceStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTripAndPermissions()
    {
        QTemporaryDir tmp;
        // A folder that doesn't exist yet, so the 0700 checked below is the mode the store gave
        // it, not the one QTemporaryDir set on its own folder.
        const QString dir = tmp.path() + "/quarnixvpn";
        {
            PreferenceStore store(dir);
            store.setValue("userJWT", R"({"access_token":"secret"})");
            store.setValue("themeDark", true);
            store.setValue("currentTabIndex", 1);
            // The values are only in memory here. Without this check a store that wrote on every
            // setValue() would pass the rest of the test too.
            QVERIFY(store.hasPendingSave());
        } // saved on destruction
        QCOMPARE(modeOf(dir), mode_t(0700));
        QCOMPARE(modeOf(dir + "/preferences.json"), mode_t(0600));
        PreferenceStore again(dir);
        QCOMPARE(again.string("userJWT"), QString(R"({"access_token":"secret"})"));
        QCOMPARE(again.value("themeDark").toBool(), true);
        QCOMPARE(again.value("currentTabIndex").toInt(), 1);
    }

    // The loop of 50 writes never returns to the event loop, so no delayed save can run in
    // between. QTRY_COMPARE then spins the loop until the single save arrives, which must hold the
    // last value, 49.
    void savesAreCoalesced()
    {
        QTemporaryDir tmp;
        PreferenceStore store(tmp.path());
        int saves = 0;
        connect(&store, &PreferenceStore::saved, this, [&] { ++saves; });
        for (int i = 0; i < 50; ++i)
            store.setValue("counter", i);
        QVERIFY(!QFile::exists(store.filePath())); // nothing written on the caller's path
        QTRY_COMPARE(saves, 1);
        // Waiting twice the save delay gives a wrongly scheduled second save time to show up
        // before the count is checked again.
        QTest::qWait(PreferenceStore::kSaveDelayMs * 2);
        QCOMPARE(saves, 1);
        QFile f(store.filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(f.readAll()).object().value("counter").toInt(), 49);
    }

    // Three kinds of damage, each with and without a read ahead, make six rows. "not an object" is
    // valid JSON, yet counts as damaged because preferences need an object at the top.
    void corruptFileIsMovedAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("readAhead");
        for (const bool ahead : {false, true}) {
            const char *how = ahead ? ", read ahead" : "";
            QTest::addRow("torn JSON%s", how) << QByteArray("{\"userInfo\":\"{\\\"email\\\":") << ahead;
            QTest::addRow("not an object%s", how) << QByteArray("[1,2,3]") << ahead;
            // The length is given because the data starts with a NUL, where a constructor without
            // a length would stop: 3 raw bytes plus the 7 of "garbage" make 10.
            QTest::addRow("binary%s", how) << QByteArray("\x00\xff\x10garbage", 10) << ahead;
        }
    }
    void corruptFileIsMovedAside()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, readAhead);
        QTemporaryDir tmp;
        QFile f(tmp.path() + "/preferences.json");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        // Reading ahead meets the damaged file before the store exists; the outcome must be the
        // same, with one copy set aside and not two.
        if (readAhead)
            PreferenceStore::readAhead(tmp.path());
        PreferenceStore store(tmp.path());
        QVERIFY(store.values().isEmpty());
        const QStringList aside = QDir(tmp.path()).entryList({"preferences.json.corrupt-*"});
        QCOMPARE(aside.size(), 1);
        QFile kept(tmp.path() + "/" + aside.first());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content); // the damaged data is kept for inspection
        // Once the damaged file is out of the way, the store must save under the normal name
        // again, unlike after a read failure, where flush() is refused.
        store.setValue("themeDark", false);
        QVERIFY(store.flush());
        QVERIFY(QFile::exists(store.filePath()));
    }

    // Damaged files keep coming: only the newest three copies stay, each
    // private to the user.
    void corruptCopiesAreCapped()
    {
        QTemporaryDir tmp;
        qx::test::SeamsReset resetSeams;
        QDateTime when(QDate(2024, 5, 1), QTime(8, 0));
        // The lambda holds the time by reference, so moving it on at the top of each round also
        // moves the clock that names the copies. The rounds are a minute apart, which gives every
        // copy its own name, from 20240501-080100-000 to 20240501-080500-000.
        seams::setClock([&when] { return when; });
        QStringList made;
        for (int i = 0; i < 5; ++i) {
            when = when.addSecs(60);
            QFile f(tmp.path() + "/preferences.json");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("{torn " + QByteArray::number(i));
            f.close();
            // Sets mode 0604, readable by others, so the 0600 checked at the end shows that the
            // store tightens the copy and doesn't just carry the old mode over.
            QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
            PreferenceStore store(tmp.path());
            made << QStringLiteral("preferences.json.corrupt-") + when.toString("yyyyMMdd-HHmmss-zzz");
        }
        // The time stamps have a fixed width, so sorting by name is sorting by age. Of the five
        // names made, mid(2) leaves the last three, those of 08:03, 08:04 and 08:05.
        const QStringList aside = QDir(tmp.path()).entryList({"preferences.json.corrupt-*"}, QDir::Files, QDir::Name);
        QCOMPARE(aside, made.mid(2));
        for (const QString &name : aside)
            QCOMPARE(modeOf(tmp.path() + "/" + name), mode_t(0600));
    }

    // A passing read failure (EIO, EACCES) leaves the file as it is: the
    // store starts empty, saves nothing over it, and the next start reads
    // it again. A read ahead that got through does not hide the failure.
    void unreadableFileIsNeverOverwritten_data()
    {
        QTest::addColumn<bool>("readAhead");
        QTest::newRow("read by the store") << false;
        QTest::newRow("read ahead") << true;
    }
    void unreadableFileIsNeverOverwritten()
    {
        QFETCH(bool, readAhead);
        QTemporaryDir tmp;
        qx::test::SeamsReset resetSeams;
        const QByteArray content = "{\"userJWT\":\"{\\\"refresh_token\\\":\\\"keep\\\"}\"}";
        QFile f(tmp.path() + "/preferences.json");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        // The failure is injected by path, so the file on disk stays intact and readable to the
        // plain QFile used for checking further down.
        seams::setInjectedReadError([](const QString &path) {
            return path.endsWith("/preferences.json") ? QStringLiteral("Input/output error") : QString();
        });
        if (readAhead)
            PreferenceStore::readAhead(tmp.path());
        {
            PreferenceStore store(tmp.path());
            QVERIFY(store.fileUnreadable());
            QVERIFY(store.values().isEmpty());
            store.setValue("themeDark", true);
            // flush() has to report the refusal, while the value stays usable in memory. The end
            // of this scope also tests the destructor, which must not write the pending value
            // either.
            QVERIFY(!store.flush());
            QCOMPARE(store.value("themeDark").toBool(), true); // the running app still works
        }
        QFile again(tmp.path() + "/preferences.json");
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), content);
        // Neither a corrupt copy nor a temporary file may be left: a file that can't be read is
        // not treated as damaged. Hidden entries are listed too, so that a dot file would not go
        // unnoticed.
        QVERIFY(QDir(tmp.path()).entryList({"preferences.json.*"}, QDir::Files | QDir::Hidden).isEmpty());

        seams::setInjectedReadError({});
        PreferenceStore recovered(tmp.path());
        QVERIFY(!recovered.fileUnreadable());
        QCOMPARE(recovered.string("userJWT"), QString(R"({"refresh_token":"keep"})"));
    }

    // The start reads the file on the side; the store made on that folder
    // takes the values from there, with its JSON texts already parsed until
    // they change. A store on another folder reads its own file.
    void readAheadIsTakenByTheStoreOfItsFolder()
    {
        QTemporaryDir tmp;
        const QString mine = tmp.path() + "/mine";
        const QString other = tmp.path() + "/other";
        const QJsonArray nodes{QJsonObject{{"nasname", "a"}}, QJsonObject{{"nasname", "b"}}};
        {
            // Both stores write their files when this scope ends, before anything is read ahead.
            // The texts cover a plain array, an object after a leading blank and a text that isn't
            // JSON.
            PreferenceStore store(mine);
            store.setValue("nodeList", QString::fromUtf8(QJsonDocument(nodes).toJson(QJsonDocument::Compact)));
            store.setValue("userInfo", R"( {"email":"a@b.c"})");
            store.setValue("themeDark", true);
            store.setValue("note", "[not json");
            PreferenceStore elsewhere(other);
            elsewhere.setValue("themeDark", false);
        }
        PreferenceStore::readAhead(mine);
        // Made between the read ahead and the store it is meant for: it must neither take the
        // values of the other folder nor use them up, or the decodedAtLoad() checks on the next
        // store would fail.
        PreferenceStore elsewhere(other);
        QCOMPARE(elsewhere.value("themeDark").toBool(), false);

        PreferenceStore store(mine);
        QCOMPARE(store.value("themeDark").toBool(), true);
        QCOMPARE(store.decodedAtLoad("nodeList"), std::optional<QJsonValue>(nodes));
        QCOMPARE(store.decodedAtLoad("userInfo"), std::optional<QJsonValue>(QJsonObject{{"email", "a@b.c"}}));
        // A boolean has no text to parse, and "[not json" doesn't parse; both give an empty
        // optional, while the stored values themselves remain.
        QVERIFY(!store.decodedAtLoad("themeDark"));
        QVERIFY(!store.decodedAtLoad("note"));
        store.setValue("nodeList", "[]");
        QVERIFY(!store.decodedAtLoad("nodeList")); // changed since the start
        store.remove("userInfo");
        QVERIFY(!store.decodedAtLoad("userInfo"));

        // Taken once: a later store reads the file itself.
        PreferenceStore later(mine);
        QCOMPARE(later.value("themeDark").toBool(), true);
        QVERIFY(!later.decodedAtLoad("nodeList"));
    }

    // Undefined stands for "no JSON in here". Only texts holding an object or an array are
    // decoded: "12" stays a plain text, so a value that merely looks like a number is not changed
    // in type.
    void decodeJsonText_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<QJsonValue>("expected");
        QTest::newRow("object") << QJsonValue("{\"a\":1}") << QJsonValue(QJsonObject{{"a", 1}});
        QTest::newRow("array after blanks") << QJsonValue(" \n[1,2]") << QJsonValue(QJsonArray{1, 2});
        QTest::newRow("number as text") << QJsonValue("12") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("torn") << QJsonValue("{\"a\":") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("empty") << QJsonValue("") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("not a text") << QJsonValue(true) << QJsonValue(QJsonValue::Undefined);
    }
    void decodeJsonText()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(QJsonValue, expected);
        QCOMPARE(PreferenceStore::decodeJsonText(stored), expected);
    }

    // A long text with a decoder of its own is decoded by it, once, on the
    // later read's thread when that read runs, else on the spot; what it
    // made goes with the first change of the value. A long text without one
    // is decoded as a JSON text, as before.
    void laterDecoder_data()
    {
        QTest::addColumn<bool>("start");
        QTest::addColumn<bool>("awaitTheSignal");
        QTest::addColumn<bool>("changeFirst");
        QTest::newRow("on the spot") << false << false << false;
        QTest::newRow("on its thread") << true << true << false;
        QTest::newRow("started, read at once") << true << false << false;
        QTest::newRow("changed before the read") << true << true << true;
        QTest::newRow("changed, never started") << false << false << true;
    }
    // The first store writes the file and the second loads it, since only loading leaves long
    // texts for later. Start, change and wait come in that order, so a row can change the values
    // after the thread has been started but before the signal is delivered.
    void laterDecoder()
    {
        QFETCH(bool, start);
        QFETCH(bool, awaitTheSignal);
        QFETCH(bool, changeFirst);
        QTemporaryDir tmp;
        // The filler alone has kReadLaterBytes characters, so with the JSON around it both texts
        // are over the limit. The quotes and the non-ASCII letter in the node text check that the
        // decoder gets it unescaped.
        const QString filler(PreferenceStore::kReadLaterBytes, QLatin1Char('x'));
        const QString nodes = QStringLiteral("[{\"city\":\"Z\u00fcrich \\\"N\\\"\",\"note\":\"%1\"}]").arg(filler);
        const QString user = QStringLiteral("{\"note\":\"%1\"}").arg(filler);
        {
            PreferenceStore store(tmp.path());
            store.setValue("nodeList", nodes);
            store.setValue("nodeLatest", nodes);
            store.setValue("userInfo", user);
            store.setValue("short", "[1]");
        }
        int calls = 0;
        const QThread *decodedOn = nullptr;
        PreferenceStore store(tmp.path());
        QVERIFY(!store.isRead("nodeList"));
        const auto decoder = [&](const QString &text) {
            ++calls;
            decodedOn = QThread::currentThread();
            return std::any(text);
        };
        store.setLaterDecoder("nodeList", decoder);
        store.setLaterDecoder("nodeLatest", decoder);
        store.setLaterDecoder("short", decoder);
        QSignalSpy read(&store, &PreferenceStore::laterValuesRead);
        // Covers both ways to drop a decoded result, replacing the value and removing it. Rows
        // that don't change first call it after their checks, so the assertions at the end hold
        // for every row.
        const auto change = [&] {
            store.setValue("nodeList", "[]");
            store.remove("nodeLatest");
        };
        if (start)
            store.startReadingLater();
        if (changeFirst)
            change();
        if (awaitTheSignal)
            QTRY_COMPARE(read.size(), 1);
        if (!changeFirst) {
            const std::any decoded = store.decodedLater("nodeList");
            QVERIFY(decoded.type() == typeid(QString));
            QCOMPARE(std::any_cast<QString>(decoded), nodes);
            QVERIFY(store.decodedLater("nodeLatest").has_value());
            // One call each for nodeList and nodeLatest; the short text and userInfo add none. In
            // the row "started, read at once" this also shows that decodedLater() waits for the
            // thread and doesn't decode a second time itself.
            QCOMPARE(calls, 2);
            QCOMPARE(decodedOn != QThread::currentThread(), start);
            QVERIFY(!store.decodedAtLoad("nodeList")); // the decoder stands in for the JSON
            QCOMPARE(store.string("nodeList"), nodes);
            change();
        }
        QVERIFY(!store.decodedLater("nodeList").has_value());
        QVERIFY(!store.decodedLater("nodeLatest").has_value());
        QCOMPARE(store.string("nodeList"), QStringLiteral("[]"));
        QVERIFY(!store.contains("nodeLatest"));
        QVERIFY(!store.decodedLater("short").has_value()); // short: never left for later
        QVERIFY(!store.decodedLater("userInfo").has_value());
        QCOMPARE(store.decodedAtLoad("userInfo"), std::optional<QJsonValue>(QJsonObject{{"note", filler}}));
    }

    // Kills a writer at random moments; the file must always parse and hold
    // a complete state.
    void killDuringSaveNeverTearsTheFile()
    {
        QTemporaryDir tmp;
        int lastCounter = 0;
        for (int round = 0; round < 8; ++round) {
            QProcess writer;
            writer.start(PREFERENCE_WRITER, {tmp.path()});
            QVERIFY(writer.waitForStarted());
            // The writer prints its line only after its first flush(), so from here on a file with
            // both keys exists and the checks after the kill can't fail merely because nothing was
            // written yet.
            QVERIFY(writer.waitForReadyRead(10000));
            QTest::qWait(QRandomGenerator::global()->bounded(20, 120));
            writer.kill();
            writer.waitForFinished();

            QFile f(tmp.path() + "/preferences.json");
            QVERIFY(f.open(QIODevice::ReadOnly));
            QJsonParseError err;
            const QJsonObject o = QJsonDocument::fromJson(f.readAll(), &err).object();
            QCOMPARE(err.error, QJsonParseError::NoError);
            // The writer always stores 200 entries, so any other size would mean a partial state
            // even if the JSON parses.
            QCOMPARE(o.value("payload").toArray().size(), 200);
            QVERIFY(o.value("counter").toInt() >= 1);
            // Each writer process counts from 1 again, so this is the count of the latest round,
            // not a running total. The reopened store must show the same number.
            lastCounter = o.value("counter").toInt();
            QCOMPARE(modeOf(f.fileName()), mode_t(0600));
        }
        QVERIFY(lastCounter > 0);
        // Nothing was taken for damaged, and stale temporary files are swept.
        QVERIFY(QDir(tmp.path()).entryList({"preferences.json.corrupt-*"}).isEmpty());
        // Opening the store comes before the look for temporary files, because a kill may have
        // left one from the last round and it is the next store on the folder that sweeps it.
        PreferenceStore reopened(tmp.path());
        QCOMPARE(reopened.value("counter").toInt(), lastCounter);
        QCOMPARE(QDir(tmp.path()).entryList({"preferences.json.tmp-*"}, QDir::Files | QDir::Hidden), QStringList());
    }
};

// The tests need an event loop for delayed saves, signals and QProcess, but no display, so the
// main without a GUI is enough.
QTEST_GUILESS_MAIN(TestPreferenceStore)
#include "tst_preference_store.moc"
