// What quarnix-service keeps of what clients send: the outbox, the stored
// reports and the request log hold only the newest entries.
#include "service_test.h"

#include <QDir>
#include <QFileInfo>

using namespace qx::test;

namespace {
// As the service has them.
constexpr int kMaxMails = 100;
constexpr int kMaxReports = 1000;
constexpr int kMaxLoggedRequests = 1000;
constexpr qint64 kMaxLoggedBytes = 8 * 1024 * 1024;
// Each bound is passed by three, so exactly entries 0, 1 and 2 must fall out and entry 3 becomes
// the oldest.
constexpr int kOver = 3; // entries beyond each bound
constexpr int kPadBytes = 60 * 1024;

// The number in the query makes each path unique, which lets the tests tell which entries were
// kept.
QString reportPath(int i) { return QStringLiteral("/logshare/quarnixvpn/1.0.0/?deviceid=n%1").arg(i); }
} // namespace

class TestServiceBounds : public ServiceTest {
    Q_OBJECT

private slots:
    void initTestCase() { startService(); }
    void init() { resetService(); }
    void cleanupTestCase() { stopService(); }

    void outboxKeepsTheNewestMails()
    {
        const auto address = [](int i) { return QStringLiteral("n%1@example.org").arg(i); };
        // Sends 103 mails, n0 to n102, each to a new address; n3 to n102 must remain.
        for (int i = 0; i < kMaxMails + kOver; ++i)
            QCOMPARE(api().post("/user/signuppre/", {{"email", address(i)}}).status, 200);
        const QJsonArray mails = svc().control("GET", "/control/outbox").object()["mails"].toArray();
        QCOMPARE(mails.size(), kMaxMails);
        QCOMPARE(mails.first()["to"].toString(), address(kOver));
        QCOMPARE(mails.last()["to"].toString(), address(kMaxMails + kOver - 1));
        // Dropping a mail must also remove its file, or the directory would go on growing behind a
        // listing of constant length.
        const QStringList files = QDir(svc().dataDir() + "/outbox").entryList(QDir::Files);
        QCOMPARE(files.size(), kMaxMails);
        for (const QJsonValue &m : mails)
            QVERIFY(files.contains(QFileInfo(m["file"].toString()).fileName()));
    }

    void reportsAndRequestLogKeepTheNewest()
    {
        static_assert(kMaxReports == kMaxLoggedRequests, "one run fills both");
        // Each request is a report and a logged request at once, so 1003 of them overrun both
        // bounds by three.
        for (int i = 0; i < kMaxReports + kOver; ++i)
            QCOMPARE(api().get(reportPath(i)).status, 200);
        const QJsonObject listing = svc().control("GET", "/control/reports").object();
        QCOMPARE(listing["stored"].toInt(), kMaxReports);
        const QJsonArray logged = listing["requests"].toArray();
        QCOMPARE(logged.size(), kMaxLoggedRequests);
        QCOMPARE(logged.first()["path"].toString(), reportPath(kOver));
        QCOMPARE(logged.last()["path"].toString(), reportPath(kMaxReports + kOver - 1));
    }

    void requestLogIsBoundedInBytes()
    {
        // Large bodies fill the log's byte budget long before its count.
        const QJsonObject padded{{"pad", QString(kPadBytes, QLatin1Char('p'))}};
        // 8 MiB holds 136 whole pads of 60 KiB, and 30 more make 166 requests, about 9.7 MiB. That
        // is over the byte budget but far below the 1000 entries of the count bound, so any
        // dropping is due to size.
        const int sent = int(kMaxLoggedBytes / kPadBytes) + kOver * 10;
        for (int i = 0; i < sent; ++i)
            QCOMPARE(api().call("POST", reportPath(i), padded, {}, false).status, 200);
        const QJsonArray logged = svc().control("GET", "/control/requests").object()["requests"].toArray();
        QVERIFY(logged.size() < sent);
        // One pad of slack is allowed, since the listing's JSON text also includes keys and
        // punctuation.
        QVERIFY(QJsonDocument(logged).toJson(QJsonDocument::Compact).size() <= kMaxLoggedBytes + kPadBytes);
        QCOMPARE(logged.last()["path"].toString(), reportPath(sent - 1));
    }
};

QTEST_GUILESS_MAIN(TestServiceBounds)
#include "tst_service_bounds.moc"
