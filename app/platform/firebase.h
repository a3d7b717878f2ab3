#pragma once

#include "analytics.h"
#include "crash_reporter.h"

#include <QString>

#include <memory>
#include <stdexcept>

namespace qx {

// One set of analytics options, as the mobile SDK takes them.
struct FirebaseOptions {
    QString apiKey;
    QString appId;
    QString messagingSenderId;
    QString projectId;
    QString databaseURL;
    QString storageBucket;
    QString androidClientId; // Apple set only
    QString iosClientId;     // Apple set only
    QString iosBundleId;     // Apple set only
};

// Raised for a platform without an option set.
class UnsupportedError : public std::runtime_error {
public:
    explicit UnsupportedError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString message() const { return QString::fromStdString(what()); }
};

struct DefaultFirebaseOptions {
    // The set for the running platform; throws UnsupportedError on Linux,
    // Windows and anything else.
    static FirebaseOptions currentPlatform();
};

// The analytics and crash-reporting service. This machine has no mobile SDK:
// initialising succeeds with a recording analytics handle, so the phones'
// paths run end to end; crash reports are kept in memory. A phone build puts
// its SDK's calls behind initializeApp(), analytics() and recordError().
class FirebaseLayer final : public CrashReporter {
public:
    static FirebaseLayer &instance();
    void initializeApp(const FirebaseOptions &options);
    Analytics *analytics() { return m_analytics.get(); }
    void recordFatal(const QString &error, const QString &stack) { recordError(error, stack, true); }
    void recordError(const QString &error, const QString &stack, bool fatal) override;
    const QStringList &crashReports() const { return m_crashReports; }
    void reset();

private:
    std::unique_ptr<RecordingAnalytics> m_analytics;
    QStringList m_crashReports;
};

} // namespace qx
