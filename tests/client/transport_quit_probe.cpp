// A client that is told to quit while a request's TLS handshake is still
// under way, then spends a while on the rest of its teardown, as the client
// does with its windows and engine. Like the client, it reports a failed
// request to the service. Arguments: the base URL, the CA file and
// the milliseconds of teardown. It quits when a line arrives on its input.
#include "model/http_client.h"
#include "platform/task_group.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <chrono>
#include <cstdio>
#include <thread>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: transport_quit_probe BASE_URL CA_FILE TEARDOWN_MS\n");
        return 2;
    }
    qx::HttpClient::Options options;
    options.baseUrl = args[1];
    options.caFile = args[2];
    const auto client = std::make_shared<qx::HttpClient>(options);
    qx::detach(QStringLiteral("request under way at quit"),
               [](std::shared_ptr<qx::HttpClient> client) -> QCoro::Task<> {
                   QString failed;
                   try {
                       co_await client->get(QStringLiteral("/status"));
                   } catch (const qx::HttpFailure &failure) {
                       failed = failure.kindName();
                   }
                   if (failed.isEmpty())
                       co_return;
                   try {
                       co_await client->get(QStringLiteral("/logerror/?catch=") + failed);
                   } catch (const qx::HttpFailure &) {
                   }
               }(client));

    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    const int code = app.exec();
    std::this_thread::sleep_for(std::chrono::milliseconds(args[3].toInt()));
    return code;
}
