// Which scene graph renderer the client asks for.
#include "platform/scene_renderer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using qx::OsPlatform;
using qx::SceneRenderer;

class TestSceneRenderer : public QObject {
    Q_OBJECT
private slots:
    void choice_data()
    {
        QTest::addColumn<OsPlatform>("platform");
        // The name of the environment variable to set, or empty to set none.
        QTest::addColumn<QString>("variable");
        QTest::addColumn<bool>("renderNode");
        QTest::addColumn<SceneRenderer>("expected");
        QTest::newRow("linux without a GPU") << OsPlatform::Linux << QString() << false << SceneRenderer::Software;
        QTest::newRow("linux with a GPU") << OsPlatform::Linux << QString() << true << SceneRenderer::Platform;
        // No render node is present in this row or the next, so without the variable the answer
        // would be Software. The variable alone makes the difference.
        QTest::newRow("user's backend wins")
            << OsPlatform::Linux << "QT_QUICK_BACKEND" << false << SceneRenderer::Platform;
        QTest::newRow("user's RHI backend wins")
            << OsPlatform::Linux << "QSG_RHI_BACKEND" << false << SceneRenderer::Platform;
        // The same conditions give Software on Linux, so this shows that a missing render node
        // matters there and not on the other platforms.
        QTest::newRow("windows") << OsPlatform::Windows << QString() << false << SceneRenderer::Platform;
        QTest::newRow("android") << OsPlatform::Android << QString() << false << SceneRenderer::Platform;
    }
    void choice()
    {
        QFETCH(OsPlatform, platform);
        QFETCH(QString, variable);
        QFETCH(bool, renderNode);
        QFETCH(SceneRenderer, expected);
        // The devices are looked for in a temporary folder, which keeps the result independent of
        // the graphics hardware of the machine that runs the test.
        QTemporaryDir devices;
        QVERIFY(devices.isValid());
        // A display node alone is not a render node.
        QFile card(devices.filePath(QStringLiteral("card0")));
        QVERIFY(card.open(QIODevice::WriteOnly));
        if (renderNode) {
            // An ordinary empty file with a render node's name is enough here, so the choice must
            // not depend on opening a real device.
            QFile node(devices.filePath(QStringLiteral("renderD128")));
            QVERIFY(node.open(QIODevice::WriteOnly));
        }
        // Starts empty instead of copying the process's environment, so a backend set in the
        // developer's shell cannot change the result.
        QProcessEnvironment env;
        if (!variable.isEmpty())
            env.insert(variable, QStringLiteral("opengl"));
        QCOMPARE(qx::chooseSceneRenderer(platform, env, devices.path()), expected);
    }
    void missingDeviceFolderMeansNoGpu()
    {
        // A folder that cannot be listed has to give the same answer as one without a render node.
        QCOMPARE(qx::chooseSceneRenderer(OsPlatform::Linux, {}, QStringLiteral("/nonexistent/dri")),
                 SceneRenderer::Software);
    }
};

QTEST_GUILESS_MAIN(TestSceneRenderer)
#include "tst_scene_renderer.moc"
