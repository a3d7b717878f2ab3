// The desktop's URL launcher and share sheet: QDesktopServices opens
// addresses; sharing puts the text on the clipboard and reports it.
#include "desktop_services.h"

#include "platform/share_sheet.h"
#include "platform/url_launcher.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

namespace qx {

namespace {
class DesktopUrlLauncher final : public UrlLauncher {
public:
    QCoro::Task<bool> launch(QString address) override
    {
        // Tolerant parsing encodes the blanks and line feeds of mail texts.
        co_return QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
    }
};

class ClipboardShareSheet final : public ShareSheet {
public:
    QCoro::Task<ShareResult> share(QString text, QString, QRect) override
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (!clipboard)
            co_return ShareResult{ShareResult::Status::unavailable, {}};
        clipboard->setText(text);
        co_return ShareResult{ShareResult::Status::success, QStringLiteral("clipboard")};
    }
};
} // namespace

void registerDesktopServices()
{
    static DesktopUrlLauncher launcher;
    static ClipboardShareSheet sheet;
    setUrlLauncher(&launcher);
    setShareSheet(&sheet);
}

} // namespace qx
