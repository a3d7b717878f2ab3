#pragma once

#include "model/account_delete.h"
#include "model/auth_sheet.h"
#include "model/dialog_service.h"
#include "model/tunnel_reactions.h"

#include <QCoroSignal>
#include <QPointer>
#include <QStringList>

#include <utility>

namespace qx::test {

// Records what the operations show and answers dialogs from a script.
class RecordingDialogs final : public DialogService, public AlertService {
public:
    struct Alert {
        QString title;
        QString message;
    };
    QStringList notices;
    QStringList messageBars;
    QList<Alert> alerts;
    QList<TextInputRequest> inputRequests;
    // Texts typed into the next input dialog, in order; the dialog rejects
    // what its pattern refuses (recorded in rejectedInputs) and takes the
    // first accepted one. Nothing accepted: cancelled.
    QStringList typedInputs;
    QStringList rejectedInputs;
    QPointer<AuthSheet> authSheet;
    int authSheetsOpened = 0;
    QPointer<DeleteAccountDialog> deleteDialog;

    void showNotice(const QString &text) override { notices.append(text); }
    void showMessageBar(const QString &text) override { messageBars.append(text); }
    QCoro::Task<bool> showAlert(QString title, QString message, QString, QString, std::optional<quint32>) override
    {
        alerts.append({title, message});
        co_return true;
    }
    QCoro::Task<std::optional<QString>> textInput(TextInputRequest request) override
    {
        inputRequests.append(request);
        const QStringList typed = std::exchange(typedInputs, {});
        for (const QString &text : typed) {
            if (request.accepts(text))
                co_return text;
            rejectedInputs.append(text);
        }
        co_return std::nullopt;
    }
    QCoro::Task<> openAuthSheet(AuthSheet *sheet) override
    {
        ++authSheetsOpened;
        authSheet = sheet;
        if (!sheet->isClosed())
            co_await qCoro(sheet, &AuthSheet::closeRequested);
    }
    QCoro::Task<> openDeleteAccountDialog(DeleteAccountDialog *dialog) override
    {
        deleteDialog = dialog;
        if (!dialog->isClosed())
            co_await qCoro(dialog, &DeleteAccountDialog::closeRequested);
    }
};

// Installs the recording dialogs for one test.
struct DialogsInstalled {
    RecordingDialogs dialogs;
    DialogsInstalled()
    {
        setDialogService(&dialogs);
        setAlertService(&dialogs);
    }
    ~DialogsInstalled()
    {
        setDialogService(nullptr);
        setAlertService(nullptr);
    }
};

} // namespace qx::test
