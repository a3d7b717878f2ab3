// The fonts the home showed, kept for the next start and made ahead there.
#include "platform/seams.h"
#include "ui/start_fonts.h"

#include <QFile>
#include <QFont>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>

namespace startFonts = qx::startFonts;

namespace {
ino_t inodeOf(const QString &path)
{
    struct stat st { };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString fontLine(int pixelSize)
{
    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(pixelSize);
    return font.toString();
}
} // namespace

class TestStartFonts : public QObject {
    Q_OBJECT
private slots:
    // Every kind of text item counts, hidden ones too (they are laid out
    // all the same), each font once, and nothing else; so do their
    // characters, each once, without the line breaks.
    void usedByTakesEachTextFontOnce()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            Item {
                Text { text: "ba"; font.pixelSize: 13; font.weight: Font.Bold }
                Item { Text { text: "b\n\u2068c\u2069"; font.pixelSize: 13; font.weight: Font.Bold } }
                TextInput { font.pixelSize: 20; text: "\u{1F600}a" }
                TextEdit { font.pixelSize: 15; font.italic: true }
                Text { visible: false; font.pixelSize: 11 }
                Rectangle { width: 10; height: 10 }
            })",
                          QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));

        const startFonts::Used used = startFonts::usedBy(qobject_cast<QQuickItem *>(root.get()));
        QCOMPARE(used.characters, QString::fromUtf8("abc\u2068\u2069\U0001F600"));
        const QStringList &fonts = used.fonts;
        QCOMPARE(fonts.size(), 4);
        QStringList seen;
        for (const QString &line : fonts) {
            QFont font;
            QVERIFY(font.fromString(line));
            seen << QStringLiteral("%1 %2 %3").arg(font.pixelSize()).arg(font.weight()).arg(font.italic());
        }
        seen.sort();
        QCOMPARE(seen, (QStringList{"11 400 0", "13 700 0", "15 400 1", "20 400 0"}));
        QCOMPARE(startFonts::usedBy(nullptr), startFonts::Used{});
    }

    // The file is written once per change of the list, not at every start.
    void rememberWritesOnlyAChange()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("start-fonts"));
        const startFonts::Used used{{fontLine(12), fontLine(14)}, QString::fromUtf8(" ,:IPY\u2068\u2069")};

        QVERIFY(startFonts::remember(file, used));
        const ino_t first = inodeOf(file);
        QVERIFY(first != 0);
        QVERIFY(startFonts::remember(file, used));
        QCOMPARE(inodeOf(file), first);
        QCOMPARE(startFonts::warm(file), 2);

        // Other characters are a change too.
        QVERIFY(startFonts::remember(file, {used.fonts, QStringLiteral("ab")}));
        const ino_t second = inodeOf(file);
        QVERIFY(second != first);
        QVERIFY(startFonts::remember(file, {{fontLine(16)}, {}}));
        QVERIFY(inodeOf(file) != second);
        QCOMPARE(startFonts::warm(file), 1);

        QVERIFY(!startFonts::remember(dir.filePath(QStringLiteral("missing/start-fonts")), used));
    }

    // What the next start finds may be anything: only well-formed fonts are
    // made, and a file far larger than a home's list is not read at all.
    void warmMakesOnlyWellFormedFonts_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("made");
        const QByteArray twelve = fontLine(12).toUtf8();
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("two fonts") << twelve + '\n' + fontLine(30).toUtf8() + '\n' << 2;
        QTest::newRow("damaged lines skipped") << "garbage\n" + twelve + "\n\x01\xff,,\n" << 1;
        QTest::newRow("capped at 64") << (twelve + '\n').repeated(100) << 64;
        // The characters' line is no font, wherever it stands.
        QTest::newRow("characters") << "#text  ,ab\xe2\x81\xa8\n" + twelve + '\n' << 1;
        QTest::newRow("characters alone") << QByteArray("#text ab\n") << 0;
        QTest::newRow("damaged characters") << twelve + "\n#text \xff\xfe\x01\n" << 1;
        QTest::newRow("too large to be ours") << (twelve + '\n').repeated(400) << 0;
    }
    void warmMakesOnlyWellFormedFonts()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, made);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("start-fonts"));
        write(file, content);
        QCOMPARE(startFonts::warm(file), made);
    }

    void warmWithoutAFileMakesNothing()
    {
        QTemporaryDir dir;
        QCOMPARE(startFonts::warm(dir.filePath(QStringLiteral("start-fonts"))), 0);
        QVERIFY(startFonts::defaultFile().startsWith(qx::seams::dataDir()));
    }
};

QTEST_MAIN(TestStartFonts)
#include "tst_start_fonts.moc"
