// Slots for the services that send the user out of the application: URL
// launcher, share sheet and review prompt. The defaults are what a process
// without a window can offer: nothing.
#include "logger/logger.h"
#include "review_prompt.h"
#include "share_sheet.h"
#include "url_launcher.h"

namespace qx {

namespace {
// Stands in while no launcher is set: callers get false as from a launch that failed, and the log
// keeps the address.
class NoUrlLauncher final : public UrlLauncher {
public:
    QCoro::Task<bool> launch(QString address) override
    {
        logger().warning(QStringLiteral("no URL launcher registered, not opened: ") + address);
        co_return false;
    }
};

class NoShareSheet final : public ShareSheet {
public:
    QCoro::Task<ShareResult> share(QString, QString, QRect) override
    {
        co_return ShareResult{ShareResult::Status::unavailable, {}};
    }
};

class NoReviewPrompt final : public ReviewPrompt {
public:
    QCoro::Task<bool> isAvailable() override { co_return false; }
    QCoro::Task<> requestReview() override { co_return; }
};

// Null means the default. The objects are not owned, so each must outlive its time in the slot or
// be taken out with nullptr first.
UrlLauncher *g_launcher = nullptr;
ShareSheet *g_shareSheet = nullptr;
ReviewPrompt *g_reviewPrompt = nullptr;
} // namespace

QString shareStatusName(ShareResult::Status status)
{
    switch (status) {
    case ShareResult::Status::success: return QStringLiteral("success");
    case ShareResult::Status::dismissed: return QStringLiteral("dismissed");
    case ShareResult::Status::unavailable: break;
    }
    // Reached by unavailable and by a value outside the enum.
    return QStringLiteral("unavailable");
}

UrlLauncher &urlLauncher()
{
    // Built at the first call and kept until exit, so the reference is valid with nothing
    // registered. The slot is looked up at each call: a caller that holds on to the reference does
    // not notice a later setUrlLauncher().
    static NoUrlLauncher none;
    return g_launcher ? *g_launcher : none;
}
void setUrlLauncher(UrlLauncher *launcher) { g_launcher = launcher; }

ShareSheet &shareSheet()
{
    static NoShareSheet none;
    return g_shareSheet ? *g_shareSheet : none;
}
void setShareSheet(ShareSheet *sheet) { g_shareSheet = sheet; }

ReviewPrompt &reviewPrompt()
{
    static NoReviewPrompt none;
    return g_reviewPrompt ? *g_reviewPrompt : none;
}
void setReviewPrompt(ReviewPrompt *prompt) { g_reviewPrompt = prompt; }

} // namespace qx
