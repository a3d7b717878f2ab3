// The settings page's sections and tiles by account type and platform.
#include "ui/settings_tiles.h"

#include "l10n/localizations.h"
#include "platform/os_platform.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace qx;

namespace {
// Text that is not valid JSON gives an empty object, not an error, so a typo in a row's data shows
// up as missing tile values.
QJsonObject json(const char *text) { return QJsonDocument::fromJson(text).object(); }

QStringList headers(const QList<SettingsSection> &sections)
{
    QStringList out;
    for (const SettingsSection &s : sections)
        out << s.header;
    return out;
}

// The account type whose text form is `text`.
Account::Type typeNamed(const QString &text)
{
    // The rows name types by their text, so a name has to match Account::text exactly, as "Expired
    // VIP" with its space does.
    for (auto t : {Account::Type::NotLogin, Account::Type::FreeUser, Account::Type::VIP, Account::Type::ExpiredVIP,
                   Account::Type::InfinityVIP})
        if (Account::text(t) == text)
            return t;
    // qFatal ends the program, so a misspelt name stops the run here and no return value is needed
    // after it.
    qFatal("no account type %s", qPrintable(text));
}

// "key=title|value" for every tile, in order.
QStringList tiles(const QList<SettingsSection> &sections)
{
    QStringList out;
    for (const SettingsSection &s : sections)
        for (const SettingsTile &t : s.tiles)
            out << t.key + QLatin1Char('=') + t.title + QLatin1Char('|') + t.value;
    return out;
}
} // namespace

// Lets OsPlatform travel through the data table's QVariant. The macro has to stand outside any
// namespace, hence the full name.
Q_DECLARE_METATYPE(qx::OsPlatform)

class TestSettingsTiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other tests. The expected headers and tiles are English texts, so the
    // language has to be in place before any section is built.
    void initTestCase() { QVERIFY(l10n::install(QStringLiteral("en"))); }

    void sections_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<OsPlatform>("platform");
        QTest::addColumn<bool>("showPassword");
        QTest::addColumn<QStringList>("expectedHeaders");
        QTest::addColumn<QStringList>("expectedTiles"); // each must be present

        // The sections found in every row. They come first, and as headers are compared as a whole
        // list, their order and any extra section matter.
        const QStringList common{"Profile", "Share App & Feedback"};
        // The address is stored under "_email", so the email tile stays empty. The password is
        // masked although showPassword is true, as there is no signed-in account whose password
        // could be shown.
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
        // "nomail" has no @ and is shown as empty. The referer now fills Refer Code, and without a
        // code of the user's own Affiliate Code is empty. Unlike on Android, there is no Delete
        // section.
        QTest::newRow("FreeUser with referer on Linux")
            << "FreeUser" << QByteArray(R"({"email":"nomail","vpnpassword":"s3cret","referer":"000900"})")
            << OsPlatform::Linux << false << (common + QStringList{"Reward both for referer and referee"})
            << QStringList{"email=Email|", "vpnpassword=VPN Password|********", "rate=Rate & Review|MicroSoft Store",
                           "refercode=Refer Code|000900", "affiliate=Affiliate Code|"};
        // For a VIP the purchases take the place of the reward section. Times lose their seconds
        // and the "T", and a purchase without a stoptime reads "Never End". Five are given, so
        // that the limit on shown purchases is put to the test.
        QTest::newRow("VIP on iOS with five purchases")
            << "VIP" << QByteArray(R"({"email":"v@ip.io","purchased":[
                {"starttime":"2024-01-02T03:04:05","stoptime":"2024-02-02T03:04:05"},
                {"starttime":"2024-03-01T10:00:00"},
                {"starttime":"2024-04-01T10:00:00","stoptime":"2024-05-01T10:00:00"},
                {"starttime":"2024-06-01T10:00:00"},{"starttime":"2024-07-01T10:00:00"}]})")
            << OsPlatform::Ios << false << (common + QStringList{"Latest Purchased", "Delete"})
            << QStringList{"rate=Rate & Review|App Store", "purchased0=2024-01-02 03:04|2024-02-02 03:04 End",
                           "purchased1=2024-03-01 10:00|Never End", "purchased2=2024-04-01 10:00|2024-05-01 10:00 End"};
        // The purchases section is there even though the user data lists none.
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

        // The third argument stands for the application's own data; its version must come back in
        // the version tile checked below.
        const QList<SettingsSection> s = settingsSections(typeNamed(type), json(user.constData()),
                                                          json(R"({"version":"2.1.0"})"), platform, showPassword);
        QCOMPARE(headers(s), expectedHeaders);
        const QStringList all = tiles(s);
        // Only presence is checked, so a row can name just the tiles it is about, and a new tile
        // elsewhere does not break it. The message lists all tiles to show what came instead.
        for (const QString &t : expectedTiles)
            QVERIFY2(all.contains(t), qPrintable(t + QStringLiteral(" not in ") + all.join(QStringLiteral("; "))));
        QVERIFY(all.contains(QStringLiteral("version=Version|2.1.0")));
        // Matches the keys purchased0, purchased1 and so on. The filter is case sensitive and
        // headers are not in this list, so "Latest Purchased" is not counted.
        const int purchases = all.filter(QStringLiteral("purchased")).size();
        QVERIFY(purchases <= kPurchasedShown);
    }
};

QTEST_MAIN(TestSettingsTiles)
#include "tst_settings_tiles.moc"
