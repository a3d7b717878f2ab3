/*
 * Gives the service tests a base class that runs the service as its own process and talks to it in
 * two ways. Calls under /control, made through the process object, set up state: accounts, clock,
 * mails, reset. Calls through the ApiClient use the API as the application would. startService()
 * has to come first, since the helpers use both objects unchecked, and stopService() takes them
 * down in reverse order.
 */
#pragma once

// What the service tests share: one running quarnix-service with demo data,
// reset before every test, and the calls the tests keep making.
#include "api_client.h"
#include "service_process.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <memory>

namespace qx::test {

inline const QString kDemoEmail = QStringLiteral("demo@quarnix.example");
inline const QString kDemoPassword = QStringLiteral("demo-pass-1");
constexpr qint64 kGiB = 1024LL * 1024 * 1024;

inline QJsonObject json(const char *text) { return QJsonDocument::fromJson(text).object(); }

// A missing field, or one that is not a list, gives an empty string.
inline QString firstError(const QJsonObject &o, const QString &field)
{
    return o.value(field).toArray().first().toString();
}

class ServiceTest : public QObject {
    Q_OBJECT
protected:
    // Declared before the client, and so destroyed after it, because the client holds a reference
    // to the service.
    std::unique_ptr<ServiceProcess> m_service;
    std::unique_ptr<ApiClient> m_client;

    ServiceProcess &svc() { return *m_service; }
    ApiClient &api() { return *m_client; }

    // A refused sign-in has no token and gives an empty string.
    QString accessTokenOf(const QString &email, const QString &password)
    {
        return api().signIn(email, password).object.value(QStringLiteral("access_token")).toString();
    }
    // The last PIN mailed to `email`.
    QString lastPin(const QString &email)
    {
        const QJsonArray mails = svc().control("GET", QStringLiteral("/control/outbox")).object()["mails"].toArray();
        // Goes from the end, so with several mails to one address the newest counts; without any
        // the result is empty.
        for (qsizetype i = mails.size() - 1; i >= 0; --i)
            if (mails[i]["to"].toString() == email)
                return mails[i]["pin"].toString();
        return {};
    }
    void addAccount(const QString &email, const QJsonValue &vipDays = QJsonValue::Undefined)
    {
        QJsonObject body{{"email", email}, {"password", "secret-pass-9"}};
        // Undefined means "leave the field out"; a null passed by the caller is still sent as
        // null.
        if (!vipDays.isUndefined())
            body.insert("vip_days", vipDays);
        int status = 0;
        svc().control("POST", QStringLiteral("/control/accounts"), body, &status);
        QCOMPARE(status, 200);
    }

    // Moves the service's clock forward.
    void advanceClock(qint64 secs)
    {
        int status = 0;
        svc().control("POST", QStringLiteral("/control/clock"), {{"advance_secs", double(secs)}}, &status);
        QCOMPARE(status, 200);
    }

    void startService()
    {
        m_service = std::make_unique<ServiceProcess>();
        QVERIFY2(m_service->isReady(), qPrintable(m_service->errorString()));
        m_client = std::make_unique<ApiClient>(*m_service);
    }
    void resetService()
    {
        int status = 0;
        svc().control("POST", QStringLiteral("/control/reset"), {}, &status);
        QCOMPARE(status, 200);
    }
    void stopService()
    {
        // The client goes first, as it refers to the service.
        m_client.reset();
        m_service.reset();
    }
};

} // namespace qx::test
