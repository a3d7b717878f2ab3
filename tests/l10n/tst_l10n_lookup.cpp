// Which table a locale reads, what install() puts in force, and how the
// texts with arguments are filled.
#include "l10n/localizations.h"

#include <QTest>

using namespace qx::l10n;

// The tests install tables application-wide, so each one that reads texts installs the table it
// needs first instead of relying on what ran before.
class TstL10nLookup : public QObject {
    Q_OBJECT

private slots:
    void isSupported_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("supported");
        QTest::newRow("en_US") << "en_US" << true;
        // The language decides; a territory such as Austria or Egypt does not keep a locale from
        // being supported.
        QTest::newRow("de_AT") << "de_AT" << true;
        QTest::newRow("ar_EG") << "ar_EG" << true;
        QTest::newRow("fa_IR") << "fa_IR" << true;
        QTest::newRow("pt_BR") << "pt_BR" << true;
        QTest::newRow("uk_UA") << "uk_UA" << true;
        // "in" is the old language code for Indonesian. tableFor() must lead it to the table "id",
        // as the rows further down check.
        QTest::newRow("deprecated in") << "in" << true;
        QTest::newRow("deprecated in_ID") << "in_ID" << true;
        QTest::newRow("tl, Filipino in Qt") << "tl_PH" << true;
        QTest::newRow("zh_TW") << "zh_TW" << true;
        QTest::newRow("zh_CN") << "zh_CN" << true;
        QTest::newRow("POSIX form") << "vi_VN.UTF-8" << true;
        QTest::newRow("Korean") << "ko_KR" << false;
        // An old code alone is not enough: "iw" is recognisable as Hebrew, but there is no table
        // for that language.
        QTest::newRow("Hebrew, deprecated iw") << "iw_IL" << false;
        QTest::newRow("Norwegian") << "nb_NO" << false;
        // The C locale names no language that could have a table.
        QTest::newRow("C locale") << "C" << false;
    }
    void isSupported()
    {
        QFETCH(QString, name);
        QFETCH(bool, supported);
        // The qualified name is needed: inside the class, plain isSupported would find the test
        // method of that name instead of the function under test.
        QCOMPARE(qx::l10n::isSupported(name), supported);
        // QLocale normalises a name before the lookup sees it, so the two overloads start from
        // different input and are checked against the same answer.
        QCOMPARE(qx::l10n::isSupported(QLocale(name)), supported);
    }

    // Two expected columns, because a name and the QLocale made from it may lead to different
    // tables; among these rows only bare "zh" does so.
    void tableFor_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("byName");
        QTest::addColumn<QString>("byLocale");
        QTest::newRow("de_DE") << "de_DE"
                               << "de"
                               << "de";
        QTest::newRow("in -> id") << "in"
                                  << "id"
                                  << "id";
        QTest::newRow("tl") << "tl"
                            << "tl"
                            << "tl";
        QTest::newRow("zh_TW") << "zh_TW"
                               << "zh"
                               << "zh";
        QTest::newRow("zh_HK") << "zh_HK"
                               << "zh"
                               << "zh";
        // The script part in the middle must not be mistaken for the territory.
        QTest::newRow("zh-Hant-TW") << "zh-Hant-TW"
                                    << "zh"
                                    << "zh";
        // Singapore is expected to read "zh" although it commonly writes simplified characters:
        // the territory China selects zh_CN, not the script.
        QTest::newRow("zh_SG, not China") << "zh_SG"
                                          << "zh"
                                          << "zh";
        QTest::newRow("zh_CN") << "zh_CN"
                               << "zh_CN"
                               << "zh_CN";
        QTest::newRow("zh-Hans-CN") << "zh-Hans-CN"
                                    << "zh_CN"
                                    << "zh_CN";
        // The encoding suffix has to be cut off, otherwise the territory would read "CN.UTF-8" and
        // miss zh_CN.
        QTest::newRow("zh_CN.UTF-8") << "zh_CN.UTF-8"
                                     << "zh_CN"
                                     << "zh_CN";
        // QLocale fills in the likely territory; only the name keeps it bare.
        QTest::newRow("bare zh") << "zh"
                                 << "zh"
                                 << "zh_CN";
        // An empty name means no table. The fallback to English belongs to install(), not to this
        // lookup.
        QTest::newRow("unsupported") << "ko_KR"
                                     << ""
                                     << "";
    }
    void tableFor()
    {
        QFETCH(QString, name);
        QFETCH(QString, byName);
        QFETCH(QString, byLocale);
        QCOMPARE(qx::l10n::tableFor(name), byName);
        QCOMPARE(qx::l10n::tableFor(QLocale(name)), byLocale);
    }

    void localeListsMatchTables()
    {
        // Maps every supported locale back to its table, which checks that the lists agree in
        // content and in order. The first 16 entries are also the language codes and the screen
        // locales; the seventeenth is in neither, so new languages must go before it and the
        // numbers here must follow.
        const QList<QLocale> all = supportedLocales();
        QCOMPARE(all.size(), 17);
        QStringList tables;
        for (const QLocale &l : all)
            tables << qx::l10n::tableFor(l);
        QCOMPARE(tables, tableNames());
        QCOMPARE(tables.mid(0, 16), languageCodes());
        QCOMPARE(screenLocales(), all.mid(0, 16));
    }

    void install_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("text");
        QTest::newRow("de") << "de_DE"
                            << "vpn_connected"
                            << "de"
                            << "VPN ist verbunden";
        QTest::newRow("ar") << "ar_SA"
                            << "cancel"
                            << "ar"
                            << "إلغاء";
        QTest::newRow("in -> id") << "in_ID"
                                  << "logout"
                                  << "id"
                                  << "Keluar";
        QTest::newRow("zh_TW -> zh") << "zh_TW"
                                     << "vpn_connected"
                                     << "zh"
                                     << "VPN 已連線";
        QTest::newRow("bare zh -> zh") << "zh"
                                       << "vpn_connected"
                                       << "zh"
                                       << "VPN 已連線";
        QTest::newRow("zh_CN, own text") << "zh_CN"
                                         << "vpn_connected"
                                         << "zh_CN"
                                         << "VPN 已连接";
        // This text is the same as in "zh", yet zh_CN stays the installed table. Since
        // tst_l10n_tables.cpp demands every key in every table, the shared text stands in the
        // zh_CN table itself.
        QTest::newRow("zh_CN, text of zh") << "zh_CN"
                                           << "lastlogin"
                                           << "zh_CN"
                                           << "上次登入";
        // install() succeeds for an unsupported locale too and puts English in force, so its
        // result does not tell whether the locale had a table; installedTable() does.
        QTest::newRow("unsupported -> English") << "ko_KR"
                                                << "vpn_connected"
                                                << "en"
                                                << "VPN is connected";
        // The blank at the end must survive compiling and loading, because a value is shown right
        // after it.
        QTest::newRow("fr, trailing blank") << "fr_FR"
                                            << "tap_to_switch"
                                            << "fr"
                                            << "Touchez pour changer : ";
        QTest::newRow("en") << "en_GB"
                            << "title"
                            << "en"
                            << "Quarnix VPN";
    }
    void install()
    {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(QString, table);
        QFETCH(QString, text);
        // Start from another table, so that a leftover would show.
        QVERIFY(qx::l10n::install(QStringLiteral("ru")));
        QVERIFY(qx::l10n::install(name));
        QCOMPARE(installedTable(), table);
        // The bytes made by toUtf8() live until the end of the full statement, which covers the
        // call. Storing constData() in a variable first would leave it dangling.
        QCOMPARE(qx::l10n::text(key.toUtf8().constData()), text);
        // Qt's own lookup by id must give the same text, so the table has to be installed as a
        // translator of the application. qtTrId() returns the id itself when it finds nothing.
        QCOMPARE(qtTrId(key.toUtf8().constData()), text);
    }

    void installByLocale()
    {
        // Three installs follow one another in the same process, each replacing the one before.
        // Korean comes last so that the English fallback has to displace a Chinese table, not
        // merely fill an empty place.
        QVERIFY(qx::l10n::install(QLocale(QLocale::German, QLocale::Switzerland)));
        QCOMPARE(installedTable(), QStringLiteral("de"));
        QCOMPARE(qx::l10n::text("logout"), QStringLiteral("Abmelden"));
        QVERIFY(qx::l10n::install(QLocale(QLocale::Chinese, QLocale::China)));
        QCOMPARE(qx::l10n::text("logout"), QStringLiteral("退出登录"));
        QVERIFY(qx::l10n::install(QLocale(QLocale::Korean)));
        QCOMPARE(installedTable(), QStringLiteral("en"));
        QCOMPARE(qx::l10n::text("logout"), QStringLiteral("Logout"));
    }

    void message_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("text");
        QTest::newRow("user_type") << "en"
                                   << "user_type" << QStringList{"VIP"} << "Your Are VIP User Now";
        // The pattern ends in "%3 ", so the blank after Dallas comes from the table and must not
        // be trimmed.
        QTest::newRow("info_ready keeps its blank") << "en"
                                                    << "info_ready" << QStringList{"203.0.113.7", "US", "Dallas"}
                                                    << "Be careful with IP exposure:\n203.0.113.7 US Dallas ";
        // Both arguments land in their own places in a longer text, the first inside German
        // quotation marks, and its "&" stays as it is.
        QTest::newRow("two arguments, de")
            << "de"
            << "moretraff_info" << QStringList{"Bewerten & Rezensieren", "AB12"}
            << QString::fromUtf8("Weg 1: Geben Sie einen Empfehlungscode ein. Tippen Sie auf „Bewerten & Rezensieren“, "
                                 "um einen öffentlichen Code zu erhalten.\n"
                                 "Weg 2: Laden Sie Freunde ein, Ihren Aktionscode AB12 einzugeben.");
        QTest::newRow("limit, ru") << "ru"
                                   << "traff_limit_monthly" << QStringList{"10 GB"} << "из месячного лимита 10 GB";
    }
    void message()
    {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(QStringList, args);
        QFETCH(QString, text);
        // message() takes its pattern from the table in force, so the language is chosen here and
        // not passed along with the arguments.
        QVERIFY(qx::l10n::install(name));
        QCOMPARE(qx::l10n::message(key.toUtf8().constData(), args), text);
    }

    void fillPlaceholders_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("text");
        QTest::newRow("in order") << "%1 %2 %3 " << QStringList{"a", "b", "c"} << "a b c ";
        // The number picks the argument, not its position in the text, which lets a translation
        // change the word order.
        QTest::newRow("reordered") << "%2, %1" << QStringList{"a", "b"} << "b, a";
        // Inserted text is not searched again. Chained QString::arg() calls would turn "%1 %2"
        // into "%2 %2" and then into "x x"; the expected result is "%2 x".
        QTest::newRow("argument with a placeholder") << "%1 %2" << QStringList{"%2", "x"} << "%2 x";
        // A placeholder without an argument stays visible instead of vanishing.
        QTest::newRow("missing argument stays") << "%1 %3" << QStringList{"a"} << "a %3";
        // A percent sign not followed by a digit is ordinary text.
        QTest::newRow("lone percent") << "100% of %1" << QStringList{"5 GB"} << "100% of 5 GB";
        // All digits are read as one number: "%10" takes the tenth argument, "j", rather than the
        // first one followed by a 0, which would give "a0".
        QTest::newRow("two digits") << "%10|%1" << QStringList{"a", "", "", "", "", "", "", "", "", "j"} << "j|a";
        // An empty argument is still an argument and removes its placeholder, unlike a missing
        // one.
        QTest::newRow("empty argument") << "[%1]" << QStringList{""} << "[]";
    }
    void fillPlaceholders()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, args);
        QFETCH(QString, text);
        QCOMPARE(qx::l10n::fillPlaceholders(pattern, args), text);
    }
};

QTEST_GUILESS_MAIN(TstL10nLookup)
#include "tst_l10n_lookup.moc"
