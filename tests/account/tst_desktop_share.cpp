// The desktop share sheet: the text lands on the clipboard and the result
// names the clipboard as the target.
#include "../../app/ui/desktop_services.h"

#include "platform/share_sheet.h"
#include "platform/url_launcher.h"

#include <QClipboard>
#include <QCoroTask>
#include <QGuiApplication>
#include <QTest>

using namespace qx;

class DesktopShareTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shareCopiesToClipboard()
    {
        registerDesktopServices();
        const QString url = QStringLiteral("https://play.google.com/store/apps/details?id=com.zentari.quarnixvpn");
        const ShareResult result = QCoro::waitFor(shareSheet().share(url, QStringLiteral("subject"), QRect()));
        QCOMPARE(result.status, ShareResult::Status::success);
        QCOMPARE(result.target, QStringLiteral("clipboard"));
        QCOMPARE(QGuiApplication::clipboard()->text(), url);
        setShareSheet(nullptr);
        setUrlLauncher(nullptr);
    }
};

QTEST_MAIN(DesktopShareTest)
#include "tst_desktop_share.moc"
