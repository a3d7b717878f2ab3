// vpn.data for nmcli: a value can never add, split or change an item. An
// empty text means refused; any other text splits into exactly the items,
// each "key = value" with the value given.
#include "fuzz_support.h"
#include "zephyx_vpn_linux.h"

using namespace zephyx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QList<QString> parts = fuzz::texts(data + 1, size - 1, 5);
    ConnectArgs args;
    args.server = parts[0];
    args.username = parts[1];
    args.password = QStringLiteral("secret");
    if (data[0] & 1)
        args.port = parts[2];
    if (data[0] & 2)
        args.remoteid = parts[3];
    const QString certificate = parts[4];
    const QString text = linux_backend::vpnData(args, certificate);
    if (text.isEmpty())
        return 0;
    const QList<QPair<QString, QString>> expected = {
        {QStringLiteral("address"), args.server},
        {QStringLiteral("certificate"), certificate},
        {QStringLiteral("encap"), QStringLiteral("yes")},
        {QStringLiteral("ipcomp"), QStringLiteral("yes")},
        {QStringLiteral("method"), QStringLiteral("eap")},
        {QStringLiteral("password-flags"), QStringLiteral("1")},
        {QStringLiteral("proposal"), QStringLiteral("no")},
        {QStringLiteral("remote-identity"), args.remoteid.value_or(QString())},
        {QStringLiteral("server-port"), args.port.value_or(QString())},
        {QStringLiteral("user"), args.username},
        {QStringLiteral("virtual"), QStringLiteral("yes")},
    };
    // Split as NetworkManager splits vpn.data: items at ",", key and value
    // at the first "=", both trimmed.
    const QStringList items = text.split(QLatin1Char(','));
    fuzz::check(items.size() == expected.size(), "one item per setting", text);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const qsizetype eq = items[i].indexOf(QLatin1Char('='));
        fuzz::check(eq > 0, "every item has a key", text);
        fuzz::check(items[i].left(eq).trimmed() == expected[i].first, "the keys stay in place", text);
        fuzz::check(items[i].mid(eq + 1).trimmed() == expected[i].second, "each value arrives unchanged", text);
        fuzz::check(!items[i].mid(eq + 1).contains(QLatin1Char('\\')), "no escapes in values", text);
    }
    return 0;
}
