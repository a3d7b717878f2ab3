// The account type and the quota rules over any user record the service
// might send: every reading works, and the rules agree with each other.
#include "account_status.h"
#include "fuzz_support.h"

#include <QJsonDocument>

using namespace qx;

// The low bit of the first byte says whether the user is signed in; the remaining bytes are parsed
// as the user record.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QJsonDocument doc = QJsonDocument::fromJson(fuzz::bytes(data + 1, size - 1));
    if (!doc.isObject())
        return 0;
    // A fixed time keeps results repeatable: the same input gives the same answer on every run,
    // whatever the clock says.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    const AccountStatus status(doc.object(), data[0] & 1, now);
    (void)status.typeText();
    (void)status.vipExpireTime();
    (void)status.dayStr();
    (void)status.monStr();
    (void)status.noQuotaTraffic();
    (void)status.allowServerGroupList();
    (void)status.allowsNode(doc.object().value(QStringLiteral("node")).toObject());
    const bool canConnect = status.canConnect();
    // The rule holds only for a limit above zero. Reaching the limit exactly already blocks, hence
    // >= and not >.
    if (status.limitThisday() > 0 && status.traffThisday() >= status.limitThisday())
        fuzz::check(!canConnect, "a used-up day blocks connecting");
    if (status.limitThismonth() > 0 && status.traffThismonth() >= status.limitThismonth())
        fuzz::check(!canConnect, "a used-up month blocks connecting");
    // With the flag set, a NotLogin type is left unchecked.
    if (status.type() == Account::Type::NotLogin && !(data[0] & 1))
        fuzz::check(!status.isVIP(), "signed-out users are not VIP");
    return 0;
}
