// The dialog slot and its default: a process without screens shows nothing.
#include "dialog_service.h"

#include "logger/logger.h"

namespace qx {

namespace {
// Stands in until a window layer registers its own service. Texts go to the log, and the
// coroutines finish without waiting for anyone, so callers awaiting them carry on.
class NoDialogs final : public DialogService {
public:
    void showNotice(const QString &text) override { logger().info(QStringLiteral("notice: ") + text); }
    void showMessageBar(const QString &text) override { logger().info(QStringLiteral("message bar: ") + text); }
    QCoro::Task<std::optional<QString>> textInput(TextInputRequest request) override
    {
        logger().info(QStringLiteral("no dialogs, input cancelled: ") + request.title);
        // No value is the answer for "cancelled", distinct from an accepted empty text.
        co_return std::nullopt;
    }
    QCoro::Task<> openAuthSheet(AuthSheet *) override
    {
        logger().info(QStringLiteral("no dialogs, sign-in sheet not shown"));
        co_return;
    }
    QCoro::Task<> openDeleteAccountDialog(DeleteAccountDialog *) override
    {
        logger().info(QStringLiteral("no dialogs, deletion dialog not shown"));
        co_return;
    }
};

// Not owned: the registered object must outlive its registration, or be replaced by nullptr first.
DialogService *g_service = nullptr;
} // namespace

DialogService &dialogService()
{
    // Built on the first call and kept until exit, so the returned reference is valid even with
    // nothing registered.
    static NoDialogs none;
    return g_service ? *g_service : none;
}

void setDialogService(DialogService *service) { g_service = service; }

} // namespace qx
