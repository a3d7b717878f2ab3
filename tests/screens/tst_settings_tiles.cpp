// The settings page's sections and tiles by account type and platform.
#include "ui/settings_tiles.h"

#include "l10n/localizations.h"
#include "platform/os_platform.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace qx;

namespace {
QJsonObject json(const char *text) { return QJsonDocument::fromJson(text).object(); }

QStringList headers(const QVariantList &sections)
{
    QStringList out;
    for (const QVariant &s : sections)
        out << s.toMap().value(QStringLiteral("header")).toString();
    return out;
}

// "key=title|value" for every tile, in order.
QStringList tiles(const QVariantList &sections)
{
    QStringList out;
    for (const QVariant &s : sections)
        for (const QVariant &t : s.toMap().value(QStringLiteral("tiles")).toList()) {
            const QVariantMap m = t.toMap();
            out << m.value(QStringLiteral("key")).toString() + QLatin1Char('=')
                       + m.value(QStringLiteral("title")).toString() + QLatin1Char('|')
                       + m.value(QStringLiteral("value")).toString();
        }
    return out;
}
} // namespace

Q_DECLARE_METATYPE(qx::OsPlatform)

class TestSettingsTiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(l10n::install(QStringLiteral("en"))); }

    void sections_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<OsPlatform>("platform");
        QTest::addColumn<bool>("showPassword");
        QTest::addColumn<QStringList>("expectedHeaders");
        QTest::addColumn<QStringList>("expectedTiles"); // each must be present

        const QStringList common{"Profile", "Share App & Feedback"};
        QTest::newRow("NotLogin on Android")
            << "NotLogin" << QByteArray(R"({"_email":"a@b.cd"})") << OsPlatform::Android << true
            << (common + QStringList{"Reward both for referer and referee"})
            << QStringList{"usertype=User Type|NotLogin",
                           "email=Email|",
                           "vpnpassword=VPN|********",
                           "lastlogin=Last Login|Never",
                           "loginlogout=Want More Traffic ?|SIGN IN",
                           "rate=Rate & Review|Google Play",
                           "refercode=Refer Code|",
                           "affiliate=Affiliate Code|"};
        QTest::newRow("FreeUser on Android without referer")
            << "FreeUser" << QByteArray(R"({"email":"johnny@example.com","vpnpassword":"s3cret","refercode":"000777"})")
            << OsPlatform::Android << true << (common + QStringList{"Reward both for referer and referee", "Delete"})
            << QStringList{"email=Email|jo**@ex**.**",        "vpnpassword=VPN Password|s3cret",
                           "loginlogout=Logout|Logout",       "refercode=Refer Code|tap to input",
                           "affiliate=Affiliate Code|000777", "delete=Delete Account|Delete ?"};
        QTest::newRow("FreeUser with referer on Linux")
            << "FreeUser" << QByteArray(R"({"email":"nomail","vpnpassword":"s3cret","referer":"000900"})")
            << OsPlatform::Linux << false << (common + QStringList{"Reward both for referer and referee"})
            << QStringList{"email=Email|", "vpnpassword=VPN Password|********", "rate=Rate & Review|MicroSoft Store",
                           "refercode=Refer Code|000900", "affiliate=Affiliate Code|"};
        QTest::newRow("VIP on iOS with five purchases")
            << "VIP" << QByteArray(R"({"email":"v@ip.io","purchased":[
                {"starttime":"2024-01-02T03:04:05","stoptime":"2024-02-02T03:04:05"},
                {"starttime":"2024-03-01T10:00:00"},
                {"starttime":"2024-04-01T10:00:00","stoptime":"2024-05-01T10:00:00"},
                {"starttime":"2024-06-01T10:00:00"},{"starttime":"2024-07-01T10:00:00"}]})")
            << OsPlatform::Ios << false << (common + QStringList{"Latest Purchased", "Delete"})
            << QStringList{"rate=Rate & Review|App Store", "purchased0=2024-01-02 03:04|2024-02-02 03:04 End",
                           "purchased1=2024-03-01 10:00|Never End", "purchased2=2024-04-01 10:00|2024-05-01 10:00 End"};
        QTest::newRow("Expired VIP on Windows")
            << "Expired VIP" << QByteArray(R"({"email":"v@ip.io"})") << OsPlatform::Windows << false
            << (common + QStringList{"Latest Purchased"}) << QStringList{"loginlogout=Logout|Logout"};
    }
    void sections()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, user);
        QFETCH(OsPlatform, platform);
        QFETCH(bool, showPassword);
        QFETCH(QStringList, expectedHeaders);
        QFETCH(QStringList, expectedTiles);

        const QVariantList s =
            settingsSections(type, json(user.constData()), json(R"({"version":"2.1.0"})"), platform, showPassword);
        QCOMPARE(headers(s), expectedHeaders);
        const QStringList all = tiles(s);
        for (const QString &t : expectedTiles)
            QVERIFY2(all.contains(t), qPrintable(t + QStringLiteral(" not in ") + all.join(QStringLiteral("; "))));
        QVERIFY(all.contains(QStringLiteral("version=Version|2.1.0")));
        const int purchases = all.filter(QStringLiteral("purchased")).size();
        QVERIFY(purchases <= kPurchasedShown);
    }
};

QTEST_MAIN(TestSettingsTiles)
#include "tst_settings_tiles.moc"
