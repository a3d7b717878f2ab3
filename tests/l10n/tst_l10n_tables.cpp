// The text tables in gen_l10n/ as files: every table answers exactly the
// keys of the English one, completely, with the same placeholders, and
// lrelease compiles each without a complaint.
#include "l10n/localizations.h"
#include "ts_reader.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The build has to define the macro as a string literal, since QStringLiteral accepts nothing
// else. The tests read the source tables from that directory, not from the resources.
const QString kTableDir = QStringLiteral(QUARNIX_L10N_DIR);

QString tsPath(const QString &table)
{
    return kTableDir + QStringLiteral("/localizations_") + table + QStringLiteral(".ts");
}

// Collects the distinct placeholders, so order and repetition do not count: "%2, %1" and "%1 %2
// %1" give the same set. "%10" is one entry, and a percent sign without digits is ignored.
QSet<QString> placeholders(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("%\\d+"));
    QSet<QString> out;
    for (const auto &m : re.globalMatch(text))
        out.insert(m.captured());
    return out;
}

// Every key the screens read: the plain texts, then the messages.
const QStringList kKeys{"account",
                        "affiliate_code",
                        "agreefirst",
                        "allow_server_type",
                        "and",
                        "ban_mainland_ip",
                        "cancel",
                        "check_inbox_or_trashbox",
                        "clear_all",
                        "delete",
                        "email",
                        "fail",
                        "feature",
                        "feedback",
                        "home",
                        "iagree",
                        "info_connected",
                        "inputenought",
                        "invite_friend",
                        "ip_info",
                        "lastlogin",
                        "latest_purchased",
                        "latest_server",
                        "logout",
                        "message",
                        "moretraff_title",
                        "new_password",
                        "nodiffvpn",
                        "ok",
                        "password",
                        "pin_code_in_email",
                        "privacy",
                        "profile",
                        "ratereview",
                        "refercode",
                        "refercode_tip",
                        "refresh",
                        "reset_password",
                        "reset_time",
                        "selected",
                        "send",
                        "server_list",
                        "setting",
                        "share_app",
                        "sharetitle",
                        "sign_in",
                        "sign_up",
                        "tap_connect",
                        "tap_to_input",
                        "tap_to_switch",
                        "terms",
                        "thisday",
                        "tip",
                        "title",
                        "traff_limit_daily",
                        "upgrade_tip",
                        "usertype",
                        "version",
                        "vpn_connected",
                        "vpn_connecting",
                        "vpn_preparing",
                        "vpn_statics",
                        "your_ip",
                        "user_type",
                        "verifing",
                        "moretraff_info",
                        "traff_limit_monthly",
                        "info_ready"};

} // namespace

// English is the reference: its keys are checked against kKeys, and every table, English included,
// is then checked against it. The source files, the compiled tables and the lrelease run are
// tested separately, so a failure tells which stage is at fault.
class TstL10nTables : public QObject {
    Q_OBJECT

    TsFile m_english;

    // Gives a test one data row per table, tagged with the table's name. A table added to
    // tableNames() is covered without further changes. It is not a slot, so Qt Test does not run
    // it as a test.
    void addTableRows()
    {
        QTest::addColumn<QString>("table");
        for (const QString &table : qx::l10n::tableNames())
            QTest::newRow(qPrintable(table)) << table;
    }

private slots:
    void initTestCase()
    {
        // Read once and shared by the later tests. If this fails, Qt Test runs none of them, so
        // they can rely on a complete English table.
        m_english = readTs(tsPath(QStringLiteral("en")));
        QVERIFY2(m_english.error.isEmpty(), qPrintable(m_english.error));
    }

    void oneFilePerTable()
    {
        // Compares in both directions: a listed table without a file fails, and so does a stray
        // file that no table name accounts for. Both lists are sorted the same way because
        // tableNames() has an order of its own.
        QStringList expected;
        for (const QString &table : qx::l10n::tableNames())
            expected << QStringLiteral("localizations_") + table + QStringLiteral(".ts");
        QStringList present = QDir(kTableDir).entryList({QStringLiteral("localizations_*.ts")}, QDir::Files);
        expected.sort();
        present.sort();
        QCOMPARE(present, expected);
    }

    void englishAnswersEveryKey()
    {
        QStringList keys = m_english.messages.keys();
        QStringList expected = kKeys;
        // kKeys lists the plain texts first and the messages after them, so a copy is sorted to
        // match the map's keys, which come out in order already.
        expected.sort();
        QCOMPARE(keys, expected);
    }

    void englishTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("title") << "title"
                               << "Quarnix VPN";
        QTest::newRow("cancel in capitals") << "cancel"
                                            << "CANCEL";
        QTest::newRow("hyphenated") << "privacy"
                                    << "Privacy-Policy";
        // The texts are pinned letter for letter, spelling included. Changing an English text
        // means changing it here, in the source and translation of the English table, and in the
        // source of every other table, which tableIsComplete() compares.
        QTest::newRow("own spelling") << "inputenought"
                                      << "Please Input Enought Info First!";
        QTest::newRow("blank before ?") << "moretraff_title"
                                        << "Want More Traffic ?";
        QTest::newRow("line break") << "info_connected"
                                    << "GOOD\nYour Internet IP is Anonymous";
        QTest::newRow("trailing blank") << "tap_to_switch"
                                        << "Tap to Switch: ";
        // The table holds the raw pattern; placeholders are filled only when message() is called.
        QTest::newRow("message, trailing blank") << "info_ready"
                                                 << "Be careful with IP exposure:\n%1 %2 %3 ";
        QTest::newRow("message, one argument") << "user_type"
                                               << "Your Are %1 User Now";
        QTest::newRow("message, verifing") << "verifing"
                                           << "Verifing %1 Token ...";
        QTest::newRow("message, quotes") << "moretraff_info"
                                         << "Way 1: Input a referral code. Click \"%1\" to get a public code.\n"
                                            "Way 2: Invite friends to input your promotion code %2.";
        QTest::newRow("message, limit") << "traff_limit_monthly"
                                        << "of monthly limit %1";
    }
    void englishTexts()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        // Checked first because value() returns an empty message for an unknown key, which would
        // look like a wrong text rather than a missing one.
        QVERIFY(m_english.messages.contains(key));
        QCOMPARE(m_english.messages.value(key).translation, text);
        // In English, source and translation must be equal, as the other tables compare their
        // source with the English translation.
        QCOMPARE(m_english.messages.value(key).source, text);
    }

    void tableIsComplete_data() { addTableRows(); }
    void tableIsComplete()
    {
        QFETCH(QString, table);
        const TsFile ts = readTs(tsPath(table));
        // Comes before the other checks, since a file that breaks off midway still delivers the
        // messages read up to there.
        QVERIFY2(ts.error.isEmpty(), qPrintable(ts.error));
        QCOMPARE(ts.contextName, QStringLiteral("localizations"));
        // The map holds one message per id, so a key entered twice would pass the comparison of
        // keys below.
        QVERIFY2(ts.duplicateIds.isEmpty(), qPrintable(ts.duplicateIds.join(u',')));
        QCOMPARE(ts.messages.keys(), m_english.messages.keys());
        for (auto it = ts.messages.cbegin(); it != ts.messages.cend(); ++it) {
            const QString &key = it.key();
            const TsMessage &m = it.value();
            const QString english = m_english.messages.value(key).translation;
            // Any type counts as incomplete, whether "unfinished", "vanished" or "obsolete"; the
            // type is printed after the key.
            QVERIFY2(m.translationType.isEmpty(), qPrintable(key + u' ' + m.translationType));
            QVERIFY2(!m.translation.trimmed().isEmpty(), qPrintable(key));
            // Catches translations left behind by a change of the English text: their source still
            // shows the old wording.
            QCOMPARE(m.source, english);
            // A lost placeholder would drop a value from the screen, and an extra one would stay
            // visible as "%3". Reordering is allowed, as the sets ignore position.
            QVERIFY2(placeholders(m.translation) == placeholders(english),
                     qPrintable(key + QStringLiteral(": ") + m.translation));
            // Texts followed by a value on the screen keep their blank.
            QVERIFY2(m.translation.endsWith(u' ') == english.endsWith(u' '), qPrintable(key));
        }
        // The product's name stays untranslated in every table.
        QCOMPARE(ts.messages.value(QStringLiteral("title")).translation, QStringLiteral("Quarnix VPN"));
    }

    // What the application reads, after the build compiled the table into
    // its resources, is what the source table says, key by key.
    void compiledTableMatchesSource_data() { addTableRows(); }
    void compiledTableMatchesSource()
    {
        QFETCH(QString, table);
        const TsFile ts = readTs(tsPath(table));
        QVERIFY2(ts.error.isEmpty(), qPrintable(ts.error));
        // The table's name serves as the locale name here, so each name has to lead back to its
        // own table, "zh" and "zh_CN" included.
        QVERIFY(qx::l10n::install(table));
        // Needed because install() also succeeds when it falls back to English; without this check
        // a table that failed to load would only show up as many wrong texts.
        QCOMPARE(qx::l10n::installedTable(), table);
        for (auto it = ts.messages.cbegin(); it != ts.messages.cend(); ++it)
            QCOMPARE(qx::l10n::text(it.key().toUtf8().constData()), it.value().translation);
    }

    void lreleaseAcceptsTable_data() { addTableRows(); }
    void lreleaseAcceptsTable()
    {
        QFETCH(QString, table);
        QTemporaryDir out;
        // The compiled file goes into a temporary directory that is removed with its object, so
        // the run leaves nothing beside the source tables.
        QVERIFY(out.isValid());
        QProcess lrelease;
        // With -idbased the messages are stored under their ids instead of their source texts,
        // which is what a lookup through qtTrId() needs.
        lrelease.start(QStringLiteral(QUARNIX_LRELEASE), {QStringLiteral("-idbased"), tsPath(table),
                                                          QStringLiteral("-qm"), out.filePath(QStringLiteral("t.qm"))});
        // Also false when the program could not be started, so a wrong path in QUARNIX_LRELEASE
        // fails here and not only a run longer than 30 seconds.
        QVERIFY(lrelease.waitForFinished(30000));
        const QString stdErr = QString::fromUtf8(lrelease.readAllStandardError());
        const QString stdOut = QString::fromUtf8(lrelease.readAllStandardOutput());
        // The exit code means something only after a normal exit, so the status is checked first.
        QCOMPARE(lrelease.exitStatus(), QProcess::NormalExit);
        QCOMPARE(lrelease.exitCode(), 0);
        // A warning does not have to change the exit code, so any output on the error channel
        // counts as a failure.
        QVERIFY2(stdErr.isEmpty(), qPrintable(stdErr));
        // The summary must name as many finished messages as kKeys has entries, here "(68 finished
        // and 0 unfinished)". The check depends on the wording lrelease prints.
        QVERIFY2(stdOut.contains(QStringLiteral("(%1 finished and 0 unfinished)").arg(kKeys.size())),
                 qPrintable(stdOut));
    }
};

QTEST_GUILESS_MAIN(TstL10nTables)
#include "tst_l10n_tables.moc"
