#pragma once

#include "model/account_controller.h"
#include "model/account_delete.h"
#include "model/auth_sheet.h"
#include "model/dialog_service.h"
#include "model/tunnel_reactions.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

#include <memory>

class QQmlEngine;
class QJSEngine;

namespace qx {

class DataModel;
class EngagementLayer;

// The model's objects the dialogs bind to, made known to QML by their C++
// types: the account actions (DialogHost.account), the sign-in sheet and the
// deletion dialog that the sheet and dialog components show.
struct AccountControllerForeign {
    Q_GADGET
    QML_FOREIGN(qx::AccountController)
    QML_ANONYMOUS
};

struct AuthSheetForeign {
    Q_GADGET
    QML_FOREIGN(qx::AuthSheet)
    QML_NAMED_ELEMENT(AuthSheetState)
    QML_UNCREATABLE("A sign-in sheet comes from DialogHost.authSheetRequested.")
};

struct DeleteAccountDialogForeign {
    Q_GADGET
    QML_FOREIGN(qx::DeleteAccountDialog)
    QML_NAMED_ELEMENT(DeleteAccountState)
    QML_UNCREATABLE("A deletion dialog comes from DialogHost.deleteDialogRequested.")
};

// The window's dialogs: alerts, the text-input dialog, the notice and
// message bars, the sign-in sheet and the deletion dialog. The C++ side asks
// through a signal; the QML layer in the root's overlay shows the dialog and
// answers with the request's id, which resumes the waiting task. QML reaches
// it as `DialogHost`.
class DialogHost : public QObject, public AlertService, public DialogService {
    Q_OBJECT
    QML_NAMED_ELEMENT(DialogHost)
    QML_SINGLETON
    Q_PROPERTY(qx::AccountController *account READ account NOTIFY installed)
    Q_PROPERTY(int noticeWidth READ noticeWidth CONSTANT)
    Q_PROPERTY(int noticeMargin READ noticeMargin CONSTANT)
    Q_PROPERTY(int noticeRadius READ noticeRadius CONSTANT)
    Q_PROPERTY(int noticeShowMs READ noticeShowMs CONSTANT)

public:
    static DialogHost *instance();
    static DialogHost *create(QQmlEngine *, QJSEngine *);

    // Puts this host into the alert and dialog slots and the model's
    // engagement layer into its slot; once per process.
    void install(DataModel *model);

    AccountController *account() const { return m_account; }
    int noticeWidth() const { return kNoticeWidth; }
    int noticeMargin() const { return kNoticeMargin; }
    int noticeRadius() const { return kNoticeRadius; }
    int noticeShowMs() const { return kNoticeShowMs; }

    // AlertService
    QCoro::Task<bool> showAlert(QString title, QString message, QString okLabel, QString cancelLabel,
                                std::optional<quint32> buttonColour) override;
    // DialogService
    void showNotice(const QString &text) override;
    void showMessageBar(const QString &text) override;
    QCoro::Task<std::optional<QString>> textInput(TextInputRequest request) override;
    QCoro::Task<> openAuthSheet(AuthSheet *sheet) override;
    QCoro::Task<> openDeleteAccountDialog(DeleteAccountDialog *dialog) override;

    // The answers of the QML layer.
    Q_INVOKABLE void answerAlert(int id, bool ok);
    Q_INVOKABLE bool inputAccepts(int id, const QString &text) const;
    Q_INVOKABLE void answerTextInput(int id, bool ok, const QString &text);
    // The sheet or dialog went away without its own close (dismiss gesture,
    // Escape, tap outside).
    Q_INVOKABLE void sheetDismissed(QObject *sheet);
    Q_INVOKABLE void deleteDialogDismissed(QObject *dialog);

Q_SIGNALS:
    void installed();
    // buttonColor: "#AARRGGBB", empty for the theme's.
    void alertRequested(int id, const QString &title, const QString &message, const QString &okLabel,
                        const QString &cancelLabel, const QString &buttonColor);
    void alertAnswered(int id, bool ok);
    void textInputRequested(int id, const QString &title, const QString &message, const QString &hint,
                            const QString &invalidText, const QString &okLabel, const QString &cancelLabel,
                            const QString &buttonColor);
    void textInputAnswered(int id, bool ok, const QString &text);
    void noticeRequested(const QString &text);
    void messageBarRequested(const QString &text);
    void authSheetRequested(QObject *sheet);
    void deleteDialogRequested(QObject *dialog);

private:
    explicit DialogHost(QObject *parent = nullptr);

    int m_nextId = 1;
    QHash<int, TextInputRequest> m_inputs;
    AccountController *m_account = nullptr;
    std::unique_ptr<EngagementLayer> m_engagement;
};

} // namespace qx
