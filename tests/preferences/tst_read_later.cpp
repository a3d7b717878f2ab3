// Long texts of the preference file are read apart from the rest: the
// values must come out as a whole parse gives them, and nothing may be lost
// or written wrong while they are being read.
#include "platform/json_members.h"
#include "platform/preference_store.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace qx;

namespace {
// A node list whose text is longer than the store reads at once.
QJsonArray longNodeList()
{
    QJsonArray nodes;
    for (int i = 0; nodes.size() < 400; ++i)
        nodes.append(QJsonObject{{"nasname", QStringLiteral("10.0.%1.%2").arg(i / 256).arg(i % 256)},
                                 {"city", QStringLiteral("Zürich \"Nord\" \\ %1").arg(i)}});
    return nodes;
}
QString textOf(const QJsonArray &list) { return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)); }

QJsonObject readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
}
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}
} // namespace

class TestReadLater : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // What is taken out and what is left parse to what the whole text
    // parses to; text the scan does not follow is left to the parser.
    void takenMembersParseAsTheWhole_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("taken");
        QTest::newRow("one long text") << QByteArray("{\"a\":\"0123456789\",\"b\":1}") << QStringList{"a"};
        QTest::newRow("escaped quotes and backslashes")
            << QByteArray("{\"list\":\"[{\\\"k\\\":\\\"v\\\\\\\\\\\"}]\",\"n\":null}") << QStringList{"list"};
        QTest::newRow("text ending in a backslash")
            << QByteArray("{\"a\":\"0123456789\\\\\",\"b\":\"x\"}") << QStringList{"a"};
        QTest::newRow("nested members stay")
            << QByteArray("{\"o\":{\"inner\":\"0123456789\"},\"s\":\"9876543210\"}") << QStringList{"s"};
        QTest::newRow("brackets inside texts")
            << QByteArray("{\"a\":\"}{][\",\"b\":[1,{\"c\":\"]\"}],\"d\":\"0123456789\"}") << QStringList{"d"};
        QTest::newRow("blanks between tokens")
            << QByteArray(" {\n \"a\" : \"0123456789\" ,\t\"b\" : [ 1 , 2 ] , \"c\":\"0123456789\" } ")
            << QStringList{"a", "c"};
        QTest::newRow("raw control characters")
            << QByteArray("{\"a\":\"0123456789\t\x01\",\"b\":\"\x1f\"}") << QStringList{"a"};
        QTest::newRow("not ASCII") << QByteArray("{\"a\":\"\u00fcn\u00efc\u00f8de \\u00e9\"}") << QStringList{"a"};
        // The parser keeps the mark in the name, where QString::fromUtf8() drops it.
        const QByteArray markedName = QByteArrayLiteral("{\"\xEF\xBB\xBF"
                                                        "a\":\"0123456789\"}");
        QTest::newRow("name opening with a byte order mark") << markedName << QStringList{QStringLiteral("\uFEFFa")};
        QTest::newRow("name opening with two byte order marks")
            << QByteArray("{\"\xEF\xBB\xBF" + markedName.mid(2)) << QStringList{QStringLiteral("\uFEFF\uFEFFa")};
        QTest::newRow("not an object") << QByteArray("[\"0123456789\"]") << QStringList();
        QTest::newRow("twin names") << QByteArray("{\"a\":\"0123456789\",\"a\":\"x\"}") << QStringList();
        QTest::newRow("escaped name") << QByteArray("{\"\\u0061\":\"0123456789\",\"b\":1}") << QStringList();
        QTest::newRow("after the end") << QByteArray("{\"a\":\"0123456789\"} x") << QStringList();
        QTest::newRow("colon after a text") << QByteArray("{\"a\":\"0123456789\":\"x\"}") << QStringList();
        QTest::newRow("no comma") << QByteArray("{\"a\":\"0123456789\" \"b\":1}") << QStringList();
        QTest::newRow("torn text") << QByteArray("{\"a\":\"0123456789") << QStringList();
        QTest::newRow("torn escape") << QByteArray("{\"a\":\"0123456789\\") << QStringList();
        QTest::newRow("nothing long") << QByteArray("{\"a\":\"x\",\"b\":{\"c\":\"0123456789\"}}") << QStringList();
        QTest::newRow("empty object") << QByteArray("{}") << QStringList();
    }
    void takenMembersParseAsTheWhole()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, taken);
        const std::optional<json::TakenMembers> split = json::takeLongStrings(json, 10);
        QCOMPARE(split.has_value(), !taken.isEmpty());
        if (!split)
            return;
        QStringList names;
        QJsonParseError error{};
        QJsonObject rebuilt = QJsonDocument::fromJson(split->rest, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        for (const json::TakenMember &member : split->taken) {
            names.append(member.name);
            QCOMPARE(rebuilt.value(member.name), QJsonValue(QString()));
            const std::optional<QString> text = json::parseStringToken(member.token);
            QVERIFY(text);
            rebuilt.insert(member.name, *text);
        }
        QCOMPARE(names, taken);
        QCOMPARE(rebuilt, QJsonDocument::fromJson(json).object());
    }

    void tokens()
    {
        QCOMPARE(json::parseStringToken("\"a\\nb\\u00e9\""), std::optional<QString>(QStringLiteral("a\nb\u00e9")));
        QCOMPARE(json::parseStringToken("\"a\xff\""), std::nullopt);
        QCOMPARE(json::parseStringToken("\"a\",\"b\""), std::nullopt);
        QCOMPARE(json::plainTokenPrefix("\"[{\\\"city\\\"\"", 64), QStringLiteral("[{"));
        QCOMPARE(json::plainTokenPrefix("\"abcdef\"", 3), QStringLiteral("abc"));
        QCOMPARE(json::plainTokenPrefix("\"\xc3\xbc\"", 3), QString());
        QCOMPARE(json::plainTokenPrefix("\"\"", 3), QString());
    }

    // A text is escaped into its token as Qt's writer escapes it, so that a
    // file with long texts written into it reads as one Qt wrote whole.
    void stringTokenIsWhatQtWrites_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::newRow("plain") << QByteArray("[{\"a\":1}]");
        QTest::newRow("quotes and backslashes") << QByteArray("a\"b\\c\\\"");
        QTest::newRow("named controls") << QByteArray("\b\f\n\r\t");
        QTest::newRow("other controls and DEL") << QByteArray("\x01\x1f\x7f", 3);
        QTest::newRow("NUL") << QByteArray("a\0b", 3);
        QTest::newRow("slash and non-ASCII") << QByteArray("</x> Z\xc3\xbcrich \xf0\x9f\x98\x80");
        QTest::newRow("empty") << QByteArray();
    }
    void stringTokenIsWhatQtWrites()
    {
        QFETCH(QByteArray, utf8);
        const QByteArray qt = QJsonDocument(QJsonArray{QString::fromUtf8(utf8)}).toJson(QJsonDocument::Compact);
        const QByteArray token = json::stringToken(utf8);
        QCOMPARE(token, qt.sliced(1, qt.size() - 2));
        QCOMPARE(json::parseStringToken(token), std::optional<QString>(QString::fromUtf8(utf8)));
    }

    // A long text set as UTF-8 is kept as its token and written into the
    // file as it stands: the file is the one Qt writes for the same values,
    // and it reads back whole; a later write or removal replaces it.
    void longTextsAreKeptAsWritten()
    {
        QTemporaryDir tmp;
        const QString longText = textOf(longNodeList()) + QStringLiteral("\n\t\u0001 end");
        QVERIFY(longText.toUtf8().size() > PreferenceStore::kReadLaterBytes);
        QJsonObject expected{{"themeDark", true}, {"zzz", "last"}, {"aaa", "first"}};
        {
            PreferenceStore store(tmp.path());
            store.setValue("themeDark", true);
            store.setValue("zzz", "last");
            store.setText("aaa", "first");
            store.setText("nodeList", longText.toUtf8());
            store.setText("nodeLatest", longText.toUtf8());
            expected.insert("nodeList", longText);
            expected.insert("nodeLatest", longText);
            QCOMPARE(store.string("nodeList"), longText);
            QCOMPARE(store.textPrefix("nodeList", 2), QStringLiteral("[{"));
            QCOMPARE(store.values(), expected);
            QVERIFY(store.flush());
            QFile f(store.filePath());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QJsonDocument(expected).toJson(QJsonDocument::Compact));
        }
        {
            PreferenceStore store(tmp.path());
            QCOMPARE(store.string("nodeList"), longText);
            QCOMPARE(store.values(), expected);
            store.setValue("nodeList", "[]");
            store.remove("nodeLatest");
            QCOMPARE(store.string("nodeList"), QStringLiteral("[]"));
            QVERIFY(!store.contains("nodeLatest"));
            QVERIFY(store.flush());
        }
        expected.insert("nodeList", "[]");
        expected.remove("nodeLatest");
        QCOMPARE(readFile(tmp.path() + "/" + PreferenceStore::kFileName), expected);
    }

    // The long text is left for later: its read, once started, ends in one
    // signal; a read of the value before then waits for it, and one before
    // the start parses it on the spot. With and without the start's read
    // ahead.
    void longTextIsReadLater_data()
    {
        QTest::addColumn<bool>("readAhead");
        QTest::addColumn<bool>("start");
        QTest::addColumn<bool>("awaitTheSignal");
        QTest::newRow("read on the spot") << false << false << false;
        QTest::newRow("started, awaited") << false << true << true;
        QTest::newRow("started, read at once") << false << true << false;
        QTest::newRow("read ahead, started, awaited") << true << true << true;
        QTest::newRow("read ahead, read on the spot") << true << false << false;
    }
    void longTextIsReadLater()
    {
        QFETCH(bool, readAhead);
        QFETCH(bool, start);
        QFETCH(bool, awaitTheSignal);
        QTemporaryDir tmp;
        const QJsonArray nodes = longNodeList();
        QVERIFY(textOf(nodes).toUtf8().size() > PreferenceStore::kReadLaterBytes);
        {
            PreferenceStore store(tmp.path());
            store.setValue("nodeList", textOf(nodes));
            store.setValue("themeDark", true);
        }
        if (readAhead)
            PreferenceStore::readAhead(tmp.path());
        PreferenceStore store(tmp.path());
        QSignalSpy read(&store, &PreferenceStore::laterValuesRead);
        QCOMPARE(store.value("themeDark").toBool(), true);
        QVERIFY(store.contains("nodeList"));
        QVERIFY(!store.isRead("nodeList"));
        QCOMPARE(store.textPrefix("nodeList", 2), QStringLiteral("[{"));
        if (start)
            store.startReadingLater();
        if (awaitTheSignal) {
            QTRY_COMPARE(read.size(), 1);
            QVERIFY(store.isRead("nodeList"));
        }
        QCOMPARE(store.string("nodeList"), textOf(nodes));
        QCOMPARE(store.decodedAtLoad("nodeList"), std::optional<QJsonValue>(nodes));
        QCOMPARE(store.values().value("nodeList"), QJsonValue(textOf(nodes)));
        QVERIFY(store.isRead("nodeList"));
        store.startReadingLater(); // nothing left to read
        if (start)
            QTRY_COMPARE(read.size(), 1);
        QTest::qWait(20);
        QCOMPARE(read.size(), start ? 1 : 0);
    }

    // A value written before the long text is read wins over it; a save
    // before then writes the text, never the stand-in.
    void writesWhileReadingKeepTheFileWhole()
    {
        QTemporaryDir tmp;
        const QString longText = textOf(longNodeList());
        {
            PreferenceStore store(tmp.path());
            store.setValue("nodeList", longText);
            store.setValue("nodeLatest", longText);
        }
        {
            PreferenceStore store(tmp.path());
            store.startReadingLater();
            store.setValue("nodeList", "[]");
            store.setValue("themeDark", true);
            QVERIFY(store.flush());
            const QJsonObject saved = readFile(store.filePath());
            QCOMPARE(saved.value("nodeList"), QJsonValue("[]"));
            QCOMPARE(saved.value("nodeLatest"), QJsonValue(longText));
            QTRY_VERIFY(store.isRead("nodeLatest"));
            QCOMPARE(store.string("nodeList"), QStringLiteral("[]"));
            QVERIFY(!store.decodedAtLoad("nodeList"));
        }
        PreferenceStore again(tmp.path());
        QCOMPARE(again.string("nodeList"), QStringLiteral("[]"));
        QCOMPARE(again.string("nodeLatest"), longText);
    }

    // A long text that is not valid JSON costs that value only; the rest of
    // the file stays, in place.
    void brokenLongTextIsLeftOut()
    {
        QTemporaryDir tmp;
        const QString path = tmp.path() + "/" + PreferenceStore::kFileName;
        const QByteArray bad = "\"" + QByteArray(PreferenceStore::kReadLaterBytes, 'x') + "\xff\"";
        writeFile(path, "{\"nodeList\":" + bad + ",\"userInfo\":\"{\\\"email\\\":\\\"a@b.c\\\"}\"}");
        PreferenceStore store(tmp.path());
        QCOMPARE(store.string("userInfo"), QStringLiteral("{\"email\":\"a@b.c\"}"));
        QVERIFY(!store.value("nodeList").isString());
        QVERIFY(!store.contains("nodeList"));
        QVERIFY(QFile::exists(path));
        QVERIFY(!store.fileUnreadable());
    }
};

QTEST_GUILESS_MAIN(TestReadLater)
#include "tst_read_later.moc"
