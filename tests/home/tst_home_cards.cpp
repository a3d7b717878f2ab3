// The home page cards' figures: the quota card for tables of traffic, the
// gauge's waves, the reset hour, latency texts and flag images.
#include "model_fixture.h"

#include "l10n/localizations.h"
#include "ui/home_card_rules.h"

#include <QTest>

#include <cmath>

using namespace qx;

namespace {
// Sizes count in binary steps: 1 MB is 1024 * 1024 bytes and 1 GB is 1024 MB. A limit one byte
// under 1 GB therefore rounds to "1024.0 MB" in the table below.
constexpr qint64 kMB = 1048576;
constexpr qint64 kGB = 1073741824;
} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data fills a table. QFETCH and QTEST find a column by its name and type, so a renamed or
// retyped column has to change in both slots. Plain string literals streamed into a row arrive as
// QString.
class TestHomeCards : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Values of cubic-bezier(0.4, 0, 0.2, 1) solved independently.
    void fastOutSlowIn_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("value");
        QTest::newRow("start") << 0.0 << 0.0;
        QTest::newRow("quarter: still slow") << 0.25 << 0.2366;
        QTest::newRow("half") << 0.5 << 0.7756;
        QTest::newRow("three quarters") << 0.75 << 0.9594;
        QTest::newRow("end") << 1.0 << 1.0;
        // Input beyond 1 has to hold at the end value rather than follow the curve further.
        QTest::newRow("past the end") << 1.5 << 1.0;
    }

    void fastOutSlowIn()
    {
        QFETCH(double, t);
        QFETCH(double, value);
        // The table holds values rounded to four digits, and a difference below 0.01 passes, so
        // the function may approximate the curve. A failure prints the value it returned.
        QVERIFY2(std::abs(qx::fastOutSlowIn(t) - value) < 0.01, qPrintable(QString::number(qx::fastOutSlowIn(t))));
    }

    // Runs once before the first test and its table. The quota table looks up its texts while it
    // is being filled, so the language must be installed by then.
    void initTestCase() { l10n::install(QStringLiteral("en")); }

    void quotaCard_data()
    {
        QTest::addColumn<qint64>("month");
        QTest::addColumn<qint64>("monthLimit");
        QTest::addColumn<qint64>("day");
        QTest::addColumn<qint64>("dayLimit");
        QTest::addColumn<QString>("used");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("limitFigure");
        QTest::addColumn<QString>("dayText");
        QTest::addColumn<bool>("bell");
        QTest::addColumn<double>("percent");
        QTest::addColumn<bool>("noQuota"); // the figures turn red

        // Looking these up instead of spelling them out lets the rows check which text is chosen,
        // not how it is worded.
        const QString daily = l10n::text("traff_limit_daily");
        const QString thisday = l10n::text("thisday");
        // A limit of 0 means no limit. The unit stays MB, the percentage is 0 instead of a
        // division by zero, and the day text shows plain use instead of used/limit.
        QTest::newRow("no limit, no use") << 0ll << 0ll << 0ll << 0ll << "0.00"
                                          << "MB"
                                          << "0.0 MB"
                                          << "0.0 MB " + thisday << false << 0.0 << false;
        // Without a monthly limit the percentage stays 0, so the bell here follows from the use
        // itself.
        QTest::newRow("no limit, some use rings") << 5 * kMB << 0ll << 0ll << 0ll << "5.00"
                                                  << "MB"
                                                  << "0.0 MB"
                                                  << "0.0 MB " + thisday << true << 0.0 << false;
        // The limit picks the unit, not the use: 512 MB used reads "0.50" GB because the limit is
        // exactly 1 GB.
        QTest::newRow("1 GB switches to GB") << kGB / 2 << kGB << 0ll << 500 * kMB << "0.50"
                                             << "GB"
                                             << "1.0 GB"
                                             << "0.0/500 MB " + daily << false << 50.0 << false;
        QTest::newRow("1 byte under 1 GB stays MB") << 0ll << kGB - 1 << 0ll << 0ll << "0.00"
                                                    << "MB"
                                                    << "1024.0 MB"
                                                    << "0.0 MB " + thisday << false << 0.0 << false;
        // 8 of 10 GB is exactly 80 percent and the bell stays off, so the threshold itself does
        // not ring.
        QTest::newRow("80 percent: no bell") << 8 * kGB << 10 * kGB << qint64(12.3 * kMB) << 500 * kMB << "8.00"
                                             << "GB"
                                             << "10.0 GB"
                                             << "12.3/500 MB " + daily << false << 80.0 << false;
        // One byte more is about 80.0000000093 percent, which is enough to ring although the
        // figure still reads "8.00".
        QTest::newRow("just above 80 percent")
            << 8 * kGB + 1 << 10 * kGB << 0ll << 0ll << "8.00"
            << "GB"
            << "10.0 GB"
            << "0.0 MB " + thisday << true << (8.0 * kGB + 1) * 100.0 / (10.0 * kGB) << false;
        // 131072 bytes print as "0" without decimals, yet they are still a limit: the text keeps
        // its used/limit form because the byte count is not zero.
        QTest::newRow("daily limit at 0.125 MB") << 0ll << 30 * kGB << 0ll << kMB / 8 << "0.00"
                                                 << "GB"
                                                 << "30.0 GB"
                                                 << "0.0/0 MB " + daily << false << 0.0 << false;
        // The percentage is not capped: 31 of 30 GB gives about 103.33, and the figures turn red.
        QTest::newRow("over the limit") << 31 * kGB << 30 * kGB << 0ll << 0ll << "31.00"
                                        << "GB"
                                        << "30.0 GB"
                                        << "0.0 MB " + thisday << true << 31.0 * 100 / 30 << true;
    }
    void quotaCard()
    {
        QFETCH(qint64, month);
        QFETCH(qint64, monthLimit);
        QFETCH(qint64, day);
        QFETCH(qint64, dayLimit);
        test::ModelFixture f;
        f.model->setUserInfo(test::ModelFixture::trafficRecord(month, monthLimit, day, dayLimit));
        // The offset is passed in seconds, so the expected 08:00 does not depend on the time zone
        // of the machine.
        const QuotaCard card = qx::quotaCard(*f.model, 8 * 3600);
        QTEST(card.used, "used");
        QTEST(card.unit, "unit");
        QFETCH(QString, limitFigure);
        QCOMPARE(card.limit, l10n::message("traff_limit_monthly", {limitFigure}));
        QTEST(card.day, "dayText");
        QTEST(card.bell, "bell");
        QFETCH(double, percent);
        // The tolerance must stay below 9.3e-9, the distance between the "just above 80 percent"
        // row and 80 itself.
        QVERIFY2(qAbs(card.percent - percent) < 1e-9, qPrintable(QString::number(card.percent)));
        QCOMPARE(card.resetText, l10n::text("reset_time") + " 08:00");
        QTEST(card.noQuota, "noQuota");
    }

    void resetHour_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("hour");
        QTest::newRow("UTC") << 0 << 0;
        QTest::newRow("UTC+8") << 8 * 3600 << 8;
        // A negative offset wraps into the previous day: 24 - 5 = 19.
        QTest::newRow("UTC-5") << -5 * 3600 << 19;
        // The half hour is dropped, as the result is a whole hour.
        QTest::newRow("UTC+5:30") << 5 * 3600 + 1800 << 5;
        QTest::newRow("UTC-9:30") << -(9 * 3600 + 1800) << 15;
        QTest::newRow("UTC+14") << 14 * 3600 << 14;
    }
    void resetHour()
    {
        QFETCH(int, offset);
        QTEST(qx::resetHour(offset), "hour");
    }

    void latencyText_data()
    {
        QTest::addColumn<QByteArray>("node");
        QTest::addColumn<QString>("text");
        QTest::newRow("absent") << QByteArray(R"({"nasname":"1.2.3.4"})") << "";
        QTest::newRow("zero") << QByteArray(R"({"pingms":0})") << "";
        QTest::newRow("negative") << QByteArray(R"({"pingms":-1})") << "";
        // A number sent as a string counts as no measurement.
        QTest::newRow("text") << QByteArray(R"({"pingms":"42"})") << "";
        QTest::newRow("799") << QByteArray(R"({"pingms":799})") << "799 ms";
        // 800 itself already takes the capped text; 799 is the last value shown exactly.
        QTest::newRow("800") << QByteArray(R"({"pingms":800})") << ">800 ms";
        QTest::newRow("timeout") << QByteArray(R"({"pingms":99999})") << ">800 ms";
    }
    void latencyText()
    {
        QFETCH(QByteArray, node);
        QTEST(qx::latencyText(qx::Node::fromJson(test::ModelFixture::json(node))), "text");
    }

    void flagSource()
    {
        const QString base = QStringLiteral("qrc:/assets/country-flags/png250px/");
        // The country code is lower-cased to form the file name.
        QCOMPARE(qx::flagSource(qx::Node::fromJson(test::ModelFixture::json(R"({"country":{"code":"DE"}})"))),
                 base + "de.png");
        QCOMPARE(qx::flagSource(qx::Node()), QString());
        // A code from the service never leaves the flag folder.
        QCOMPARE(qx::flagSource(qx::Node::fromJson(test::ModelFixture::json(R"({"country":{"code":"../x"}})"))),
                 base + "..%2Fx.png");
    }

    void wavePoints_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("level");
        // y grows downwards over a gauge 160 high, so the level is 160 - 1.6 * percent: 50 gives
        // 80 and 120 gives -32.
        QTest::newRow("empty gauge: surface at the bottom") << 0.0 << 160.0;
        QTest::newRow("half") << 50.0 << 80.0;
        QTest::newRow("over full: above the top") << 120.0 << -32.0;
    }
    void wavePoints()
    {
        QFETCH(double, percent);
        QFETCH(double, level);
        for (int x0 : {0, 60}) {
            const QList<QPointF> points = qx::wavePoints(0.25, percent, x0);
            // One point for each whole x from -2 to 62 + x0, both ends included: 65 points for 0
            // and 125 for 60. The point for i therefore sits at index i + 2.
            QCOMPARE(points.size(), 62 + x0 + 2 + 1);
            QCOMPARE(points.first().x(), -2.0);
            QCOMPARE(points.last().x(), 62.0 + x0);
            for (const QPointF &p : points)
                QVERIFY(qAbs(p.y() - level) <= kWaveAmplitude + 1e-9);
        }
        // Phase 0.25 is 90 degrees at i = 0: the crest lies one amplitude down.
        QCOMPARE(qx::wavePoints(0.25, percent, 0).at(2).y(), level + kWaveAmplitude);
        // Phase 0 and i = 30 give (-30 mod 360) = 330 degrees, not a negative angle.
        QVERIFY(qAbs(qx::wavePoints(0.0, percent, 0).at(30 + 2).y() - (level - kWaveAmplitude / 2)) < 1e-9);
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it for the test
// to link.
QTEST_GUILESS_MAIN(TestHomeCards)
#include "tst_home_cards.moc"
