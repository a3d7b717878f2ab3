// The window's dialogs, asked for from C++ and answered by the QML layer.
#include "dialog_host.h"

#include "logger/logger.h"
#include "model/account_controller.h"
#include "model/account_delete.h"
#include "model/auth_sheet.h"
#include "model/engagement_layer.h"

#include <QColor>
#include <QCoreApplication>
#include <QCoroSignal>
#include <QQmlEngine>

namespace qx {

namespace {
// Each question gets a number, goes to QML as a signal, and leaves its coroutine suspended until
// an answer signal carries the same number back. Alerts and text inputs draw from one counter, so
// their numbers never coincide. The sign-in sheet and the deletion dialog need no number, because
// their tasks wait for the close signal of the object itself.
QString colourName(std::optional<quint32> argb)
{
    // No colour and the value 0 both give the empty string; 0xFF112233 gives "#ff112233".
    return argb && *argb ? QColor::fromRgba(*argb).name(QColor::HexArgb) : QString();
}
} // namespace

DialogHost::DialogHost(QObject *parent)
    : QObject(parent)
{
}

DialogHost *DialogHost::instance()
{
    // The application object becomes the parent, so it must exist before the first call.
    static DialogHost *host = new DialogHost(QCoreApplication::instance());
    return host;
}

DialogHost *DialogHost::create(QQmlEngine *, QJSEngine *)
{
    auto *h = instance();
    // Without this the QML engine could delete an object that C++ still uses.
    QQmlEngine::setObjectOwnership(h, QQmlEngine::CppOwnership);
    return h;
}

void DialogHost::install(DataModel *model)
{
    // A second call changes nothing, even with another model.
    if (m_account)
        return;
    m_account = new AccountController(model, this);
    m_engagement = std::make_unique<ModelEngagementLayer>(model);
    setAlertService(this);
    setDialogService(this);
    setEngagementLayer(m_engagement.get());
    Q_EMIT installed();
}

QCoro::Task<bool> DialogHost::showAlert(QString title, QString message, QString okLabel, QString cancelLabel,
                                        std::optional<quint32> buttonColour)
{
    const int id = m_nextId++;
    Q_EMIT alertRequested(id, title, message, okLabel, cancelLabel, colourName(buttonColour));
    // One signal serves all open alerts. With 3 and 4 open, the answer to 4 wakes both tasks; 3
    // sees a foreign number and waits again.
    for (;;) {
        const auto answer = co_await qCoro(this, &DialogHost::alertAnswered);
        if (std::get<0>(answer) == id)
            co_return std::get<1>(answer);
    }
}

void DialogHost::answerAlert(int id, bool ok) { Q_EMIT alertAnswered(id, ok); }

void DialogHost::showNotice(const QString &text)
{
    logger().debug(QStringLiteral("notice: ") + text);
    Q_EMIT noticeRequested(text);
}

void DialogHost::showMessageBar(const QString &text)
{
    logger().debug(QStringLiteral("message bar: ") + text);
    Q_EMIT messageBarRequested(text);
}

QCoro::Task<std::optional<QString>> DialogHost::textInput(TextInputRequest request)
{
    const int id = m_nextId++;
    // Stored before the signal goes out, so a handler can already call inputAccepts() for this
    // number.
    m_inputs.insert(id, request);
    Q_EMIT textInputRequested(id, request.title, request.message, request.hint, request.invalidText, request.okLabel,
                              request.cancelLabel, colourName(request.buttonColour));
    for (;;) {
        const auto answer = co_await qCoro(this, &DialogHost::textInputAnswered);
        if (std::get<0>(answer) != id)
            continue;
        m_inputs.remove(id);
        // Cancelling gives nullopt, which stays distinct from an accepted empty text.
        if (!std::get<1>(answer))
            co_return std::nullopt;
        co_return std::get<2>(answer);
    }
}

bool DialogHost::inputAccepts(int id, const QString &text) const
{
    // A number that is unknown or already answered accepts nothing.
    const auto it = m_inputs.constFind(id);
    return it != m_inputs.cend() && it->accepts(text);
}

void DialogHost::answerTextInput(int id, bool ok, const QString &text)
{
    // OK with a text the dialog does not accept keeps it open.
    if (ok && !inputAccepts(id, text))
        return;
    Q_EMIT textInputAnswered(id, ok, text);
}

QCoro::Task<> DialogHost::openAuthSheet(AuthSheet *sheet)
{
    if (!sheet || sheet->isClosed())
        co_return;
    QQmlEngine::setObjectOwnership(sheet, QQmlEngine::CppOwnership);
    Q_EMIT authSheetRequested(sheet);
    // A handler may have closed the sheet during the signal; waiting now would miss that close and
    // never resume.
    if (!sheet->isClosed())
        co_await qCoro(sheet, &AuthSheet::closeRequested);
}

QCoro::Task<> DialogHost::openDeleteAccountDialog(DeleteAccountDialog *dialog)
{
    if (!dialog || dialog->isClosed())
        co_return;
    QQmlEngine::setObjectOwnership(dialog, QQmlEngine::CppOwnership);
    Q_EMIT deleteDialogRequested(dialog);
    if (!dialog->isClosed())
        co_await qCoro(dialog, &DeleteAccountDialog::closeRequested);
}

void DialogHost::sheetDismissed(QObject *sheet)
{
    // The cast gives null for null or for another type, and the call then does nothing.
    if (auto *s = qobject_cast<AuthSheet *>(sheet))
        s->close();
}

void DialogHost::deleteDialogDismissed(QObject *dialog)
{
    if (auto *d = qobject_cast<DeleteAccountDialog *>(dialog))
        d->cancel();
}

} // namespace qx
