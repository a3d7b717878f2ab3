/*
 * Picks the analytics option set for the running platform out of the build settings, and keeps one
 * process-wide service with an analytics handle and a list of crash reports. initializeApp() takes
 * such a set and must succeed before analytics() gives anything but null, while recordError()
 * works without it. reset() empties both.
 */
#include "firebase.h"

#include "platform/seams.h"

namespace qx {

namespace {
FirebaseOptions fromSettings(const QString &key)
{
    const QJsonObject o = seams::buildSettings().object(key);
    // A setting that is missing or not a string comes out as an empty string; of these,
    // initializeApp() refuses only an empty api_key or app_id.
    auto s = [&](const char *k) { return o.value(QLatin1String(k)).toString(); };
    // Filled by position, so the order must follow the fields of FirebaseOptions.
    return {s("api_key"),           s("app_id"),        s("messaging_sender_id"),
            s("project_id"),        s("database_url"),  s("storage_bucket"),
            s("android_client_id"), s("ios_client_id"), s("ios_bundle_id")};
}
} // namespace

FirebaseOptions DefaultFirebaseOptions::currentPlatform()
{
    switch (seams::platform()) {
    case OsPlatform::Android: return fromSettings(QStringLiteral("firebase_android"));
    case OsPlatform::Ios:
    case OsPlatform::Macos: return fromSettings(QStringLiteral("firebase_apple"));
    case OsPlatform::Linux:
        throw UnsupportedError(QStringLiteral("DefaultFirebaseOptions have not been configured for linux - "
                                              "no analytics option set exists for this platform"));
    case OsPlatform::Windows:
        throw UnsupportedError(QStringLiteral("DefaultFirebaseOptions have not been configured for windows - "
                                              "no analytics option set exists for this platform"));
    case OsPlatform::Other: break;
    }
    throw UnsupportedError(QStringLiteral("DefaultFirebaseOptions are not supported for this platform."));
}

FirebaseLayer &FirebaseLayer::instance()
{
    static FirebaseLayer layer;
    return layer;
}

void FirebaseLayer::initializeApp(const FirebaseOptions &options)
{
    if (options.apiKey.isEmpty() || options.appId.isEmpty())
        throw std::runtime_error("analytics options are incomplete");
    // Calling again destroys the earlier handle, so pointers taken from analytics() before that
    // must not be used.
    m_analytics = std::make_unique<RecordingAnalytics>();
}

void FirebaseLayer::recordError(const QString &error, const QString &stack, bool fatal)
{
    m_crashReports << (fatal ? QStringLiteral("FATAL ") : QString()) + error + QLatin1Char('\n') + stack;
}

void FirebaseLayer::reset()
{
    m_analytics.reset();
    m_crashReports.clear();
}

} // namespace qx
