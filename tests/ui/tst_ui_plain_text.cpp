// A service that sends markup: a refused sign-in whose body carries an
// <img>, then node, group and country names that carry one too. The screens
// show every such text as it was written and fetch nothing: the pictures
// point at a listener of the test, which must see no connection.
#include "ui_app.h"
#include "ui_selectors.h"

#include "app_controller.h"
#include "model/data_model.h"

#include <QJsonDocument>
#include <QQuickItem>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace qx;
using namespace qx::test;

namespace {
const QString kFreeEmail = QStringLiteral("free@quarnix.example");
const QString kPassword = QStringLiteral("demo-pass-1");
// How long a fetch of a picture would have to start after the text shows.
constexpr int kFetchWaitMs = 1500;
// Text::PlainText
constexpr int kPlainText = 0;
} // namespace

class UiPlainTextTest : public QObject {
    Q_OBJECT
    UiApp app;
    QTcpServer pictures;
    int fetches = 0;

    DataModel *model() const { return AppController::instance()->model(); }

    QString picture(const char *name) const
    {
        return QStringLiteral("<img src=\"http://127.0.0.1:%1/%2.png\">")
            .arg(pictures.serverPort())
            .arg(QLatin1String(name));
    }

    // The text items on screen whose text holds `part`, with the format each
    // shows it in.
    QList<QPair<QString, int>> textsHolding(const QString &part) const
    {
        QList<QPair<QString, int>> out;
        QList<QQuickItem *> pending{app.window()->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeLast();
            if (!item->isVisible())
                continue;
            pending += item->childItems();
            const QVariant format = item->property("textFormat");
            if (format.isValid() && item->property("text").toString().contains(part))
                out.append({item->property("text").toString(), format.toInt()});
        }
        return out;
    }

    // Every item that shows `part` shows it as plain text; `atLeast` show it.
    void shownAsWritten(const QString &part, int atLeast)
    {
        QTRY_VERIFY_WITH_TIMEOUT(textsHolding(part).size() >= atLeast, UiApp::kStepTimeoutMs);
        QTest::qWait(kFetchWaitMs);
        for (const auto &[text, format] : textsHolding(part))
            QVERIFY2(format == kPlainText, qPrintable(QStringLiteral("format %1: %2").arg(format).arg(text)));
        QCOMPARE(fetches, 0);
    }

private Q_SLOTS:
    void cleanup()
    {
        const QStringList warnings = app.takeQmlWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }
    void initTestCase()
    {
        QVERIFY(pictures.listen(QHostAddress::LocalHost));
        connect(&pictures, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = pictures.nextPendingConnection()) {
                ++fetches;
                socket->close();
                socket->deleteLater();
            }
        });
        QVERIFY2(app.start(), qPrintable(app.error()));
    }

    // The refusal's body in the sheet's status line.
    void signInRefusal()
    {
        QVERIFY(app.waitShown(ui::kAuthSheet));
        const QString body = picture("signin") + QStringLiteral("Wrong <b>password</b> &amp; more");
        app.control("POST", QStringLiteral("/control/faults"),
                    {{QStringLiteral("path"), QStringLiteral("/user/signin/")},
                     {QStringLiteral("status"), 400},
                     {QStringLiteral("plain_body"), body},
                     {QStringLiteral("times"), 1}});
        QVERIFY(app.type(ui::kAuthEmail, kFreeEmail));
        QVERIFY(app.type(ui::kAuthPassword, kPassword));
        if (!app.find(ui::kAuthAgree)->property("checked").toBool())
            QVERIFY(app.click(ui::kAuthAgree));
        QVERIFY(app.click(ui::kAuthSubmit));
        QVERIFY(app.waitTextContains(ui::kAuthStatus, body));
        shownAsWritten(body, 1);
        app.screenshot(QStringLiteral("markup-sign-in-refusal"));
    }

    // Node, group and place names from the node list on the home page.
    void nodeNames()
    {
        const QString country = picture("country") + QStringLiteral("Nether<b>lands</b>");
        const QString city = picture("city") + QStringLiteral("Amster&amp;dam");
        const QJsonObject node{
            {QStringLiteral("nasname"), QStringLiteral("127.0.0.11")},
            {QStringLiteral("group"), QStringLiteral("freegroup")},
            {QStringLiteral("country"),
             QJsonObject{{QStringLiteral("code"), QStringLiteral("NL")}, {QStringLiteral("name"), country}}},
            {QStringLiteral("city"), city},
            {QStringLiteral("port"), 500},
            {QStringLiteral("serverid"), picture("serverid") + QStringLiteral("ams1")},
        };
        const QJsonObject groups{
            {QStringLiteral("count"), 1},
            {QStringLiteral("results"),
             QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("freegroup")},
                                    {QStringLiteral("title"), picture("group") + QStringLiteral("Free")},
                                    {QStringLiteral("nodes"), QJsonArray{node, node}}}}}};
        app.control("POST", QStringLiteral("/control/faults"),
                    {{QStringLiteral("path"), QStringLiteral("/nodegroup/")}, {QStringLiteral("json_body"), groups}});
        QVERIFY(app.click(ui::kAuthSubmit));
        QVERIFY(app.waitGone(ui::kAuthSheet));
        QTRY_VERIFY_WITH_TIMEOUT(model()->nodeList().size() == 2, UiApp::kStepTimeoutMs);
        shownAsWritten(QStringLiteral("Nether<b>lands</b>"), 1);
        app.screenshot(QStringLiteral("markup-node-names"));
    }
};

QTEST_MAIN(UiPlainTextTest)
#include "tst_ui_plain_text.moc"
