// quarnix-service: the substitute account and node service.
#include "api.h"
#include "context.h"
#include "control.h"
#include "http_front.h"
#include "options.h"
#include "secrets.h"
#include "service_log.h"
#include "tls_setup.h"

#include "platform/build_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSocketNotifier>
#include <QSslConfiguration>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qx::service;

namespace {
constexpr int kSigningKeyBytes = 32;
constexpr int kControlTokenBytes = 24;
// Global because a signal handler receives nothing but the signal number. The handler writes to
// end 1 and the event loop reads from end 0.
int g_signalPipe[2] = {-1, -1};

// Runs between any two instructions of the program, so it keeps to write(), which is allowed in a
// signal handler. Calling Qt from here is not.
void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(g_signalPipe[1], &c, 1);
}

// Returns the exit code for main to pass on, so that main's local objects are still destroyed in
// order.
int fail(const QString &why)
{
    std::fprintf(stderr, "quarnix-service: %s\n", qPrintable(why));
    return 1;
}

// No file name means the built-in defaults. A file that cannot be read, is not a JSON object or
// holds a refused override gives nothing, with the file named in `error`.
std::optional<qx::BuildSettings> loadSettings(const QString &file, QString *error)
{
    if (file.isEmpty())
        return qx::BuildSettings::defaults();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(file);
        return std::nullopt;
    }
    QJsonParseError perr;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &perr);
    if (perr.error != QJsonParseError::NoError || !doc.isObject()) {
        *error = QStringLiteral("%1 is not a JSON object").arg(file);
        return std::nullopt;
    }
    QString problem;
    qx::BuildSettings s = qx::BuildSettings::withOverrides(doc.object(), &problem);
    if (!problem.isEmpty()) {
        *error = QStringLiteral("%1: %2").arg(file, problem);
        return std::nullopt;
    }
    return s;
}

// An IPv6 address needs brackets before a port can follow: "::1" with port 8443 is shown as
// "[::1]:8443".
QString hostText(const QHostAddress &a)
{
    return a.protocol() == QAbstractSocket::IPv6Protocol ? QLatin1Char('[') + a.toString() + QLatin1Char(']')
                                                         : a.toString();
}
} // namespace

int main(int argc, char **argv)
{
    ::umask(077); // database, keys, tokens and mail are private to the user
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quarnix-service"));

    QString error;
    // mid(1) drops the program name. A bad command line ends with code 2 and the usage text, while
    // later failures end with 1.
    const std::optional<Options> parsed = Options::parse(app.arguments().mid(1), &error);
    if (!parsed) {
        std::fprintf(stderr, "quarnix-service: %s\n%s", qPrintable(error), qPrintable(Options::usage()));
        return 2;
    }
    const Options &options = *parsed;
    // Comes before the keys, the control token and the TLS files, which are all kept with this
    // directory as their base.
    if (!ensurePrivateDir(options.dataDir, &error))
        return fail(error);
    const std::optional<qx::BuildSettings> settings = loadSettings(options.settingsFile, &error);
    if (!settings)
        return fail(error);

    const QDir dir(options.dataDir);
    // The random text is an argument and so is made on each start, whatever the file already
    // holds.
    const auto signingKey = readOrCreatePrivateFile(dir.filePath(QStringLiteral("jwt-key")),
                                                    randomHex(kSigningKeyBytes).toLatin1(), &error);
    if (!signingKey)
        return fail(error);
    const auto identityKey = readOrCreatePrivateFile(dir.filePath(QStringLiteral("identity-key")),
                                                     randomHex(kSigningKeyBytes).toLatin1(), &error);
    if (!identityKey)
        return fail(error);
    // Whichever of the three ways below supplies the token, this is the path printed at the end. A
    // token from the command line or from another file is therefore written here as well, so that
    // clients find the one in use.
    const QString tokenFile = dir.absoluteFilePath(QStringLiteral("control-token"));
    QByteArray controlToken;
    if (!options.controlTokenFile.isEmpty()) {
        const auto token = readSecretFile(options.controlTokenFile, &error);
        if (!token)
            return fail(error);
        // Options::parse sees just the name of the file, so the length is checked here once the
        // content has been read.
        if (token->size() < kMinControlTokenLength)
            return fail(QStringLiteral("%1: the control token must have at least %2 characters")
                            .arg(options.controlTokenFile)
                            .arg(kMinControlTokenLength));
        controlToken = *token;
        if (!writePrivateFile(tokenFile, controlToken + '\n', &error))
            return fail(error);
    } else if (options.controlToken) {
        controlToken = options.controlToken->toUtf8();
        if (!writePrivateFile(tokenFile, controlToken + '\n', &error))
            return fail(error);
    } else {
        // With no token given, the one in the data directory serves, with a random one as its
        // first content.
        const auto token = readOrCreatePrivateFile(tokenFile, randomHex(kControlTokenBytes).toLatin1(), &error);
        if (!token)
            return fail(error);
        controlToken = *token;
    }
    const std::optional<TlsMaterial> tls = ensureTls(options.dataDir, &error);
    if (!tls)
        return fail(error);

    // Takes the keys read above, so those steps must have succeeded first; the optionals are
    // dereferenced without another test.
    Context context(options, qx::Envelope(settings->sharedSecret().toUtf8(), settings->envelopeSwaps()), *signingKey,
                    *identityKey);
    if (!context.open(&error))
        return fail(error);
    context.seedDemoIfEmpty();

    // Declared before the front whose handler refers to it. Locals are destroyed in reverse order,
    // so the front goes first and cannot call a dead Api; `control` and its front below follow the
    // same order.
    Api api(context);
    HttpFront apiFront([&api](const QHttpServerRequest &r) { return api.handle(r); });
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setLocalCertificate(tls->certificate);
    ssl.setPrivateKey(tls->key);
    // Clients that offer nothing newer than TLS 1.1 fail the handshake.
    ssl.setProtocol(QSsl::TlsV1_2OrLater);
    // Each listener works on its own copy of the limits, so the body size can differ while the
    // timeouts and the connection count stay as given in the options.
    ConnectionLimits apiLimits = options.connectionLimits;
    apiLimits.maxBodyBytes = kMaxBodyBytes;
    const quint16 apiPort = apiFront.listenGuarded(options.listenHost, options.listenPort, apiLimits, ssl);
    if (apiPort == 0)
        return fail(QStringLiteral("cannot listen on %1:%2").arg(hostText(options.listenHost)).arg(options.listenPort));

    Control control(context, controlToken);
    HttpFront controlFront([&control](const QHttpServerRequest &r) { return control.handle(r); });
    ConnectionLimits controlLimits = options.connectionLimits;
    controlLimits.maxBodyBytes = Control::kMaxBody;
    // Leaves out the TLS argument, so this listener speaks plain HTTP.
    const quint16 controlPort = controlFront.listenGuarded(options.controlHost, options.controlPort, controlLimits);
    if (controlPort == 0)
        return fail(
            QStringLiteral("cannot listen on %1:%2").arg(hostText(options.controlHost)).arg(options.controlPort));

    // Must exist before the handlers are installed below, since onSignal writes to it without a
    // test.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return fail(QStringLiteral("cannot set up signal handling"));
    QSocketNotifier notifier(g_signalPipe[0], QSocketNotifier::Read);
    // Runs in the event loop, where quit() may be called. The byte has to be read, or the notifier
    // would keep firing.
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [] {
        char c;
        [[maybe_unused]] const auto n = ::read(g_signalPipe[0], &c, 1);
        QCoreApplication::quit();
    });
    // Until here the signals keep their default action and end the process at once; afterwards
    // they lead to an orderly stop through the event loop.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    std::printf("CA certificate: %s\n", qPrintable(tls->caFile));
    // Shows the port actually bound, which matters when port 0 was asked for.
    std::printf("API: https://%s:%u/api\n", qPrintable(hostText(options.listenHost)), apiPort);
    std::printf("Control: http://%s:%u\n", qPrintable(hostText(options.controlHost)), controlPort);
    // Prints the path of the token file, not the token, which keeps it out of captured output.
    std::printf("Control token: %s\n", qPrintable(tokenFile));
    // Both listeners are open by now, so a script may wait for this line before it connects.
    std::printf("ready\n");
    // Output to a pipe is held in a buffer, and without the flush a waiting parent process might
    // not see "ready" until the program ends.
    std::fflush(stdout);

    const int rc = app.exec();
    serviceLog(QStringLiteral("stopped"));
    return rc;
}
