// The demo data of --demo: accounts, node groups with loopback nodes, traffic.
#include "context.h"

#include "service_log.h"

namespace qx::service {

namespace {
// The two levels of optional in vipDays are distinct. std::nullopt in the table leaves the outer
// level empty, while std::optional<int>(90) fills both. An empty std::optional<int>() would be a
// third case, with the outer level set and the inner one empty, so keep the spelling exact when
// adding rows.
struct DemoAccount {
    const char *email;
    const char *password;
    std::optional<std::optional<int>> vipDays;
    Traffic traffic;
};

// Each traffic row gives the month's use, the day's use, then the limits for month and day. The
// free account's 8.6 GiB is computed in double and cut to whole bytes, 9234179686. The full
// account is set relative to kFreeMonthLimit, so it stays 5 MiB over even if that limit changes.
const DemoAccount kAccounts[] = {
    // VIP for another 90 days, a third of the month used.
    {"demo@quarnix.example",
     "demo-pass-1",
     std::optional<int>(90),
     {67 * kGiB, 1536 * kMiB, kVipMonthLimit, kVipDayLimit}},
    // Free, most of the month used: the quota card warns.
    {"free@quarnix.example",
     "demo-pass-1",
     std::nullopt,
     {static_cast<qint64>(8.6 * double(kGiB)), 320 * kMiB, kFreeMonthLimit, kFreeDayLimit}},
    // Free with the month used up: the client may not connect.
    {"full@quarnix.example",
     "demo-pass-1",
     std::nullopt,
     {kFreeMonthLimit + 5 * kMiB, 120 * kMiB, kFreeMonthLimit, kFreeDayLimit}},
};

// The first text of each group is the key that the nodes below repeat as their second field.
// Renaming a key means changing both tables.
const NodeGroup kGroups[] = {
    {QStringLiteral("freegroup"), QStringLiteral("Free")},
    {QStringLiteral("gold"), QStringLiteral("Gold")},
    {QStringLiteral("silver"), QStringLiteral("Silver")},
};

// Loopback addresses answer ICMP on any machine.
const Node kNodes[] = {
    {QStringLiteral("127.0.0.11"), QStringLiteral("freegroup"), QStringLiteral("NL"), QStringLiteral("Netherlands"),
     QStringLiteral("Amsterdam"), QStringLiteral("ams1.vpn.quarnix.example"), 500},
    {QStringLiteral("127.0.0.12"), QStringLiteral("freegroup"), QStringLiteral("US"), QStringLiteral("United States"),
     QStringLiteral("New York"), QStringLiteral("nyc1.vpn.quarnix.example"), 500},
    {QStringLiteral("127.0.0.21"), QStringLiteral("gold"), QStringLiteral("JP"), QStringLiteral("Japan"),
     QStringLiteral("Tokyo"), QStringLiteral("tyo1.vpn.quarnix.example"), 500},
    {QStringLiteral("127.0.0.22"), QStringLiteral("gold"), QStringLiteral("SG"), QStringLiteral("Singapore"),
     QStringLiteral("Singapore"), QStringLiteral("sin1.vpn.quarnix.example"), 4500},
    {QStringLiteral("127.0.0.23"), QStringLiteral("gold"), QStringLiteral("DE"), QStringLiteral("Germany"),
     QStringLiteral("Frankfurt"), QStringLiteral("fra1.vpn.quarnix.example"), 500},
    {QStringLiteral("127.0.0.31"), QStringLiteral("silver"), QStringLiteral("GB"), QStringLiteral("United Kingdom"),
     QStringLiteral("London"), QStringLiteral("lon1.vpn.quarnix.example"), 500},
    {QStringLiteral("127.0.0.32"), QStringLiteral("silver"), QStringLiteral("CA"), QStringLiteral("Canada"),
     QStringLiteral("Toronto"), QStringLiteral("yyz1.vpn.quarnix.example"), 500},
};
} // namespace

// Fills the store from the three tables above.
void Context::seedDemo()
{
    // Groups go in before nodes, so that the group a node names is already in the store when the
    // node is added.
    for (const NodeGroup &g : kGroups)
        store.addGroup(g);
    for (const Node &n : kNodes)
        store.addNode(n);
    // An account that putAccount refuses is logged with its reason and the loop goes on, so one
    // bad row does not keep the others out. The error text is new for each row and cannot carry
    // over.
    for (const DemoAccount &a : kAccounts) {
        QString error;
        if (!putAccount(QString::fromLatin1(a.email), QString::fromLatin1(a.password), a.vipDays, a.traffic, &error))
            serviceLog(QStringLiteral("demo account %1: %2").arg(QLatin1String(a.email), error));
    }
    serviceLog(
        QStringLiteral("demo data seeded: demo@quarnix.example (VIP), free@quarnix.example, full@quarnix.example"));
}

} // namespace qx::service
