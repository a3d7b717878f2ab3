// The dialog host: each request resumes its own waiting task with the
// screen's answer, and the text-input dialog stays open on refused text.
#include "ui/dialog_host.h"

#include "model/account_delete.h"
#include "model/auth_sheet.h"
#include "model_fixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace qx;

namespace {
// The task runs at once up to its first wait, so alertRequested is already emitted when the call
// returns. The title is taken by value because the coroutine outlives the caller's temporary. An
// empty `out` means still waiting, and both pointers must stay valid until the answer comes.
QCoro::Task<> runAlert(DialogHost *host, QString title, std::optional<bool> *out)
{
    *out = co_await host->showAlert(title, QStringLiteral("m"), QStringLiteral("OK"), QStringLiteral("Cancel"),
                                    std::optional<quint32>(0xFF2633C5));
}

// A cancelled dialog also yields an empty optional, so `done` is needed to tell "cancelled" from
// "still waiting".
QCoro::Task<> runInput(DialogHost *host, std::optional<QString> *out, bool *done)
{
    TextInputRequest request;
    request.title = QStringLiteral("Want More Traffic ?");
    request.pattern = QStringLiteral("^[0-9]{6,8}$");
    request.invalidText = QStringLiteral("Not OK");
    *out = co_await host->textInput(request);
    *done = true;
}

QCoro::Task<> runSheet(DialogHost *host, AuthSheet *sheet, bool *done)
{
    co_await host->openAuthSheet(sheet);
    *done = true;
}
} // namespace

// The tests share the one host from DialogHost::instance(), so a test ends the requests it opened
// and takes their ids from its own spy instead of assuming numbers.
class TestDialogHost : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void alertsAnswerTheirOwnRequest()
    {
        DialogHost *host = DialogHost::instance();
        // The spy has to exist before runAlert, because the signal is emitted during that call.
        QSignalSpy requests(host, &DialogHost::alertRequested);
        std::optional<bool> first, second;
        runAlert(host, QStringLiteral("first"), &first);
        runAlert(host, QStringLiteral("second"), &second);
        QCOMPARE(requests.size(), 2);
        // The colour goes in as the number 0xFF2633C5, alpha first, and comes out of the signal as
        // "#ff2633c5".
        QCOMPARE(requests.at(0).at(5).toString(), QStringLiteral("#ff2633c5"));
        const int firstId = requests.at(0).at(0).toInt();
        const int secondId = requests.at(1).at(0).toInt();

        // The later alert is answered first, so a host that resumed tasks in order of arrival,
        // ignoring the id, would fail here.
        host->answerAlert(secondId, true);
        // QTRY_VERIFY runs the event loop while it waits, so the check holds whether the task
        // resumes at once or on a later turn.
        QTRY_VERIFY(second.has_value());
        QCOMPARE(*second, true);
        QVERIFY(!first.has_value());

        host->answerAlert(firstId, false);
        QTRY_VERIFY(first.has_value());
        QCOMPARE(*first, false);
    }

    void textInputKeepsOpenOnRefusedText_data()
    {
        // The pattern takes six to eight digits and nothing else: "00090" has five, "ABC123" has
        // the length but not the digits, "123456789" is one too long.
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<QString>("accepted");
        QTest::newRow("five digits, letters, empty") << QStringList{"00090", "ABC123", ""} << QStringLiteral("000900");
        QTest::newRow("nine digits") << QStringList{"123456789"} << QStringLiteral("12345678");
    }
    void textInputKeepsOpenOnRefusedText()
    {
        QFETCH(QStringList, refused);
        QFETCH(QString, accepted);
        DialogHost *host = DialogHost::instance();
        QSignalSpy requests(host, &DialogHost::textInputRequested);
        std::optional<QString> result;
        bool done = false;
        runInput(host, &result, &done);
        QCOMPARE(requests.size(), 1);
        const int id = requests.at(0).at(0).toInt();
        QCOMPARE(requests.at(0).at(4).toString(), QStringLiteral("Not OK"));
        // The refused texts are sent with the confirm flag true and the same id, so it is the
        // pattern alone that keeps the request alive.
        for (const QString &text : refused) {
            QVERIFY(!host->inputAccepts(id, text));
            host->answerTextInput(id, true, text);
        }
        // A wrongly resumed task might only run on a later turn of the event loop; without this
        // wait `done` could be false just because nothing had run yet.
        QTest::qWait(20);
        QVERIFY(!done);
        QVERIFY(host->inputAccepts(id, accepted));
        host->answerTextInput(id, true, accepted);
        QTRY_VERIFY(done);
        QCOMPARE(result, std::optional<QString>(accepted));
        QVERIFY(!host->inputAccepts(id, accepted)); // the request is gone
    }

    void textInputCancelled()
    {
        DialogHost *host = DialogHost::instance();
        QSignalSpy requests(host, &DialogHost::textInputRequested);
        // Starts with a value, so that an empty result at the end proves the cancel wrote it.
        std::optional<QString> result = QStringLiteral("x");
        bool done = false;
        runInput(host, &result, &done);
        // The text would be refused by the pattern, but with the flag false it is not held against
        // it and the request ends.
        host->answerTextInput(requests.at(0).at(0).toInt(), false, QStringLiteral("00090"));
        QTRY_VERIFY(done);
        QVERIFY(!result.has_value());
    }

    // The sheet's own close and a dismissal by the window both end the wait.
    void sheetEndsOnCloseOrDismissal_data()
    {
        QTest::addColumn<bool>("dismissed");
        QTest::newRow("close button") << false;
        QTest::newRow("dismissed") << true;
    }
    void sheetEndsOnCloseOrDismissal()
    {
        QFETCH(bool, dismissed);
        test::ModelFixture fx;
        DialogHost *host = DialogHost::instance();
        QSignalSpy requests(host, &DialogHost::authSheetRequested);
        // Declared after the fixture, so the sheet is destroyed before the model it was built on.
        AuthSheet sheet(*fx.model);
        bool done = false;
        runSheet(host, &sheet, &done);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).at(0).value<QObject *>(), &sheet);
        QTest::qWait(20);
        QVERIFY(!done);
        if (dismissed)
            host->sheetDismissed(&sheet);
        else
            sheet.close();
        QTRY_VERIFY(done);
        // Holds for both rows: a dismissal reported to the host leaves the sheet closed as well.
        QVERIFY(sheet.isClosed());
    }

    void installFillsTheSlots()
    {
        test::ModelFixture fx;
        DialogHost *host = DialogHost::instance();
        host->install(fx.model.get());
        QVERIFY(host->account());
        // The host is both services at once, and its base parts may lie at different addresses, so
        // both sides are cast to the same base before the pointers are compared.
        QCOMPARE(static_cast<AlertService *>(&alertService()), static_cast<AlertService *>(host));
        QCOMPARE(static_cast<DialogService *>(&dialogService()), static_cast<DialogService *>(host));
        // These slots are global and the fixture's model dies with this test, so they are emptied
        // before it ends.
        setAlertService(nullptr);
        setDialogService(nullptr);
        setEngagementLayer(nullptr);
    }
};

QTEST_MAIN(TestDialogHost)
#include "tst_dialog_host.moc"
