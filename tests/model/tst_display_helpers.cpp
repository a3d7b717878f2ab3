// The pure helpers the screens share, and the two colour tables.
#include "model/display_helpers.h"
#include "model/flavours.h"
#include "model/iso_time.h"
#include "model/material_color.h"
#include "platform/seams.h"

#include <QTest>

using namespace qx;

// Feeds fixed inputs to free functions for masking, dates, colours, platform checks and flavour
// lookups, and compares the results with written-out values. No model or store is involved. The
// platform checks read an override set through seams::setPlatform(), which is shared state, so
// cleanup() clears it after each run; the other tests pass their input in directly.
class TestDisplayHelpers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, so a platform chosen in
    // platformTests() cannot leak into the next run.
    void cleanup() { seams::setPlatform(std::nullopt); }

    void masks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ip") << "ip"
                            << "10.1.2.3"
                            << "10.*.*.3";
        // The first and last parts between dots are kept. Empty input has one empty part that
        // serves as both, leaving just the dots and stars; "host" in the next row appears twice
        // for the same reason.
        QTest::newRow("ip empty") << "ip"
                                  << ""
                                  << ".*.*.";
        QTest::newRow("ip without dot") << "ip"
                                        << "host"
                                        << "host.*.*.host";
        QTest::newRow("email") << "email"
                               << "someone@example.com"
                               << "so**@ex**.**";
        // Everything after the first two letters of the domain becomes one fixed tail, so ".co.uk"
        // looks no different from ".com".
        QTest::newRow("email many dots") << "email"
                                         << "ab@mail.co.uk"
                                         << "ab**@ma**.**";
        // Parts shorter than two characters are shown whole, and the tail is added even though the
        // domain has no dot.
        QTest::newRow("email short parts") << "email"
                                           << "a@b"
                                           << "a**@b**.**";
        // The domain is taken after the last "@": the result shows "se" from "second.org", and
        // "first" is dropped.
        QTest::newRow("email two @") << "email"
                                     << "x.y@first@second.org"
                                     << "x.**@se**.**";
        QTest::newRow("substring 16") << "substring"
                                      << "abcdefghijklmnop"
                                      << "abcdefghijklmnop";
        // Sixteen characters are kept and three dots added, so the 17-character input comes out
        // longer, at 19. The row above fixes 16 as the longest text left alone.
        QTest::newRow("substring 17") << "substring"
                                      << "abcdefghijklmnopq"
                                      << "abcdefghijklmnop...";
        // Just the first letter is raised; the rest is not lowered, or this would read "Vip".
        QTest::newRow("capitalize") << "capitalize"
                                    << "vIP"
                                    << "VIP";
        QTest::newRow("capitalize empty") << "capitalize"
                                          << ""
                                          << "";
    }
    void masks()
    {
        QFETCH(QString, kind);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // The last branch takes whatever kind is left, so a misspelt kind in a row would be tested
        // as capitalize.
        if (kind == "ip")
            QCOMPARE(ipMask(input), expected);
        else if (kind == "email")
            QCOMPARE(emailMask(input), expected);
        else if (kind == "substring")
            QCOMPARE(substring(input), expected);
        else
            QCOMPARE(capitalize(input), expected);
    }

    void localdtstr_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // Seconds are cut, not rounded: 08:30:59 stays 08:30.
        QTest::newRow("local iso") << "2024-05-01T08:30:59.123"
                                   << "2024-05-01 08:30";
        QTest::newRow("blank separator") << "2024-05-01 23:05:00"
                                         << "2024-05-01 23:05";
        const QDateTime utc(QDate(2024, 5, 1), QTime(8, 30), Qt::UTC);
        // The expected text is computed with toLocalTime(), so the row holds in any time zone; at
        // UTC+2 it is 10:30.
        QTest::newRow("utc becomes local") << "2024-05-01T08:30:00Z" << utc.toLocalTime().toString("yyyy-MM-dd HH:mm");
    }
    void localdtstr()
    {
        QFETCH(QString, input);
        // The qx:: is needed: inside the class, the plain name finds this test function and hides
        // the free one.
        QTEST(qx::localdtstr(input), "expected");
    }
    void localdtstrNever() { QCOMPARE(qx::localdtstr(std::nullopt), QString("Never")); }

    void isoRoundTrip()
    {
        const QDateTime t(QDate(2024, 5, 1), QTime(8, 30, 0, 123), Qt::LocalTime);
        QCOMPARE(toIsoLocal(t), QString("2024-05-01T08:30:00.123"));
        // The written text carries no offset, so parseIso() must take it as local time for the
        // round trip to hold.
        QCOMPARE(*parseIso(toIsoLocal(t)), t);
        QCOMPARE(parseIso("2038-01-01 00:00:00+0000")->toUTC(), QDateTime(QDate(2038, 1, 1), QTime(0, 0), Qt::UTC));
        // Digits beyond milliseconds are cut, so .123456 gives 123.
        QCOMPARE(parseIso("2024-05-01T08:30:00.123456")->time().msec(), 123);
        QVERIFY(!parseIso("yesterday"));
        // A month of 13 is refused, not carried over into the next year.
        QVERIFY(!parseIso("2024-13-01"));
    }

    void hexColor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("argb");
        // Six digits get full opacity, FF in the top byte; eight digits bring their own alpha.
        // Text that is not hex falls back to opaque black.
        QTest::newRow("with hash") << "#6F56E8" << 0xFF6F56E8u;
        QTest::newRow("lower case") << "6f56e8" << 0xFF6F56E8u;
        QTest::newRow("with alpha") << "#806F56E8" << 0x806F56E8u;
        QTest::newRow("not hex") << "#zzzzzz" << 0xFF000000u;
    }
    void hexColor()
    {
        QFETCH(QString, text);
        QTEST(HexColor(text), "argb");
    }

    void platformTests_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<bool>("apple");
        QTest::addColumn<bool>("mobile");
        QTest::newRow("android") << int(OsPlatform::Android) << false << false << true;
        QTest::newRow("ios") << int(OsPlatform::Ios) << false << true << true;
        // The groups overlap: macOS is both desktop and Apple, iOS both Apple and mobile, and
        // "other" belongs to none.
        QTest::newRow("macos") << int(OsPlatform::Macos) << true << true << false;
        QTest::newRow("linux") << int(OsPlatform::Linux) << true << false << false;
        QTest::newRow("windows") << int(OsPlatform::Windows) << true << false << false;
        QTest::newRow("other") << int(OsPlatform::Other) << false << false << false;
    }
    void platformTests()
    {
        QFETCH(int, platform);
        seams::setPlatform(OsPlatform(platform));
        QTEST(isDesktop(), "desktop");
        QTEST(isApple(), "apple");
        QTEST(isMobile(), "mobile");
    }

    void screenSize()
    {
        setScreenSize(QSize(1080, 2340));
        QCOMPARE(screensizestr(), QString("1080x2340"));
    }

    void materialSwatch()
    {
        // 500 is the base colour. Darker shades scale its channel value 250 by 0.9, 0.8, 0.7 and
        // 0.6, giving 225 (E1), 200 (C8), 175 (AF) and 150 (96). Lighter ones have just 5 steps
        // left to white, so several coincide.
        const QMap<int, quint32> expected{{50, 0xFFFCFCFC},  {100, 0xFFFCFCFC}, {200, 0xFFFCFCFC}, {300, 0xFFFBFBFB},
                                          {400, 0xFFFAFAFA}, {500, 0xFFFAFAFA}, {600, 0xFFE1E1E1}, {700, 0xFFC8C8C8},
                                          {800, 0xFFAFAFAF}, {900, 0xFF969696}};
        QCOMPARE(createMaterialColor(0xFFFAFAFA), expected);
        // A saturated colour keeps its hue: lighter shades move toward white, darker toward black.
        const auto blue = createMaterialColor(0xFF2196F3);
        QCOMPARE(blue.value(500), 0xFF2196F3u);
        // The low byte is blue and bits 16 to 23 are red: the lightest shade may not lose blue,
        // and the darkest must have less red than the base.
        QVERIFY((blue.value(50) & 0xff) >= 0xF3 && ((blue.value(900) >> 16) & 0xff) < 0x21);
    }

    void flavourTables_data()
    {
        QTest::addColumn<QString>("flavour");
        QTest::addColumn<QString>("skin");
        QTest::addColumn<bool>("lightBlue");
        QTest::newRow("this build") << "quarnixvpn"
                                    << "FitnessApp" << false;
        QTest::newRow("bellothvpn") << "bellothvpn"
                                    << "FitnessApp" << false;
        QTest::newRow("driskelvpn") << "driskelvpn"
                                    << "FitnessApp" << false;
        QTest::newRow("fennoxvpn") << "fennoxvpn"
                                   << "KavrinVpn" << false;
        QTest::newRow("marvushvpn") << "marvushvpn"
                                    << "KavrinVpn" << false;
        QTest::newRow("pellacorvpn") << "pellacorvpn"
                                     << "ZephyxVpnExample" << true;
        QTest::newRow("vpnsorvane") << "vpnsorvane"
                                    << "ZephyxVpnExample" << true;
        // A flavour missing from the tables still gets a home skin and the scheme that is not
        // light blue.
        QTest::newRow("unknown flavour") << "somethingelse"
                                         << "PageMain" << false;
    }
    void flavourTables()
    {
        QFETCH(QString, flavour);
        QTEST(homeSkinName(homeSkinFor(flavour)), "skin");
        const auto scheme = colourSchemeFor(flavour);
        QTEST(scheme.lightBlue, "lightBlue");
        // The flag was compared with the row just before, so it can choose here which primary
        // colour must go with it.
        QCOMPARE(scheme.primary, scheme.lightBlue ? 0xFF01579Bu : 0xFFFAFAFAu);
    }
};

QTEST_GUILESS_MAIN(TestDisplayHelpers)
#include "tst_display_helpers.moc"
