// A picture cut to a rounded outline: where it lands and what it covers.
#include "ui/masked_image.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using qx::MaskedImage;

class TestMaskedImage : public QObject {
    Q_OBJECT
private slots:
    // In the first row the scale is the larger of 50/250 and 50/188, about 0.266. The width
    // becomes 250 * 0.266 = 66.4894, and half the surplus over 50 goes to the left: x = -8.2447.
    void placement_data()
    {
        QTest::addColumn<QSizeF>("bounds");
        QTest::addColumn<QSizeF>("picture");
        // An invalid QSizeF() stands for "not set". With a set size no scaling is done: 250 / 2.8
        // = 89.2857 wide in a 50 wide item gives x = (50 - 89.2857) / 2 = -19.6429.
        QTest::addColumn<QSizeF>("pictureSize");
        QTest::addColumn<QRectF>("expected");
        // Unset size: covers the item, cropped evenly on the long side.
        QTest::newRow("wide picture covers a square")
            << QSizeF(50, 50) << QSizeF(250, 188) << QSizeF() << QRectF(-8.2447, 0, 66.4894, 50);
        // Here the width decides: 150/100 = 1.5 beats 88/200, so the height is 300 and y = (88 -
        // 300) / 2 = -106.
        QTest::newRow("tall picture covers a wide item")
            << QSizeF(150, 88) << QSizeF(100, 200) << QSizeF() << QRectF(0, -106, 150, 300);
        // A set size is centred and may overflow (the outline cuts it).
        QTest::newRow("set size, centred") << QSizeF(50, 50) << QSizeF(250, 188) << QSizeF(250 / 2.8, 188 / 2.8)
                                           << QRectF(-19.6429, -8.5714, 89.2857, 67.1429);
        // A picture without a size gives an empty rectangle, so there is no scale to work out from
        // a zero width or height.
        QTest::newRow("empty picture") << QSizeF(50, 50) << QSizeF() << QSizeF() << QRectF();
    }
    void placement()
    {
        QFETCH(QSizeF, bounds);
        QFETCH(QSizeF, picture);
        QFETCH(QSizeF, pictureSize);
        QFETCH(QRectF, expected);
        const QRectF r = MaskedImage::placement(bounds, picture, pictureSize);
        // The expected numbers are rounded to four decimals, so the four parts are compared with a
        // tolerance of 0.001 instead of exactly.
        QVERIFY2(qAbs(r.x() - expected.x()) < 1e-3 && qAbs(r.y() - expected.y()) < 1e-3
                     && qAbs(r.width() - expected.width()) < 1e-3 && qAbs(r.height() - expected.height()) < 1e-3,
                 qPrintable(QStringLiteral("got %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
    }

    // The denser variant that fits the screen, as Qt Quick's Image picks it:
    // never denser than there is, never above three, the file itself when
    // there is none.
    void pictureFileFitsTheScreen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain screen") << "a.png" << 1.0 << "a.png";
        // 1.25 becomes 2, so a slightly dense screen gets a picture that is scaled down, not up.
        QTest::newRow("fractional ratio rounds up") << "a.png" << 1.25 << "a@2x.png";
        QTest::newRow("double") << "a.png" << 2.0 << "a@2x.png";
        QTest::newRow("triple, only double there") << "a.png" << 3.0 << "a@2x.png";
        QTest::newRow("triple") << "b.png" << 3.0 << "b@3x.png";
        QTest::newRow("beyond triple") << "b.png" << 4.0 << "b@3x.png";
        QTest::newRow("no double, only triple") << "b.png" << 2.0 << "b.png";
        QTest::newRow("no variants") << "c.png" << 3.0 << "c.png";
        // The file d.dir/flag@2x does exist, yet the plain one is expected: a name without a dot
        // of its own gets no variant, and the folder's dot does not count as one.
        QTest::newRow("dot in the folder, none in the name") << "d.dir/flag" << 2.0 << "d.dir/flag";
    }
    void pictureFileFitsTheScreen()
    {
        QFETCH(QString, name);
        QFETCH(qreal, ratio);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        // Opening a file for writing does not create its folder, so this must come before the
        // loop.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("d.dir")));
        // The files stay empty; the choice rests on which names exist, not on their content.
        for (const char *file : {"a.png", "a@2x.png", "b.png", "b@3x.png", "c.png", "d.dir/flag", "d.dir/flag@2x"}) {
            QFile f(dir.filePath(QLatin1String(file)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QCOMPARE(MaskedImage::pictureFile(QUrl::fromLocalFile(dir.filePath(name)), ratio), dir.filePath(expected));
    }
    void pictureFileOfOtherSchemesIsEmpty()
    {
        // Local and qrc addresses become paths that can be opened, qrc ones with the ":/" prefix;
        // a web address has no such path and gives an empty string.
        QCOMPARE(MaskedImage::pictureFile(QUrl(QStringLiteral("https://example.org/a.png")), 2.0), QString());
        QCOMPARE(MaskedImage::pictureFile(QUrl(QStringLiteral("qrc:/assets/fitness_app/back.png")), 1.0),
                 QStringLiteral(":/assets/fitness_app/back.png"));
    }

    // A circle: the corners keep what lies under, the middle shows the
    // picture; a missing file draws nothing.
    void drawsInsideTheOutlineOnly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("red.png"));
        QImage red(100, 100, QImage::Format_ARGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(path));

        // Must be set before the first window is created. The software renderer lets the picture
        // be drawn and grabbed without a GPU.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        QQuickWindow window;
        window.setColor(Qt::white);
        window.resize(60, 60);
        MaskedImage image(window.contentItem());
        image.setSize({60, 60});
        // Half of the 60 pixel side, which turns the outline into a circle around (30, 30).
        image.setRadius(30);
        image.setSource(QUrl::fromLocalFile(path));
        // Checked with no event loop run in between, so a local picture has to be loaded within
        // setSource.
        QVERIFY(image.ready());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QImage shot = window.grabWindow();
        QCOMPARE(shot.pixelColor(30, 30), QColor(Qt::red));
        // (2, 2) is about 39.6 pixels from the centre and (57, 57) about 38.2, both beyond the
        // radius of 30, so the window's white must show.
        QCOMPARE(shot.pixelColor(2, 2), QColor(Qt::white));
        QCOMPARE(shot.pixelColor(57, 57), QColor(Qt::white));

        // The item had a good picture before; a failed load has to drop it, or the next grab would
        // still be red in the middle.
        image.setSource(QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.png"))));
        QVERIFY(!image.ready());
        shot = window.grabWindow();
        QCOMPARE(shot.pixelColor(30, 30), QColor(Qt::white));
    }
};

QTEST_MAIN(TestMaskedImage)
#include "tst_masked_image.moc"
