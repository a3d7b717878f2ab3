#pragma once

#include "http_client.h"

#include <QCoroTask>
#include <QString>
#include <QVariantMap>

namespace qx {

class DataModel;

// Sends a usage report ("/log..." path, already percent-encoded) through the
// base client. Neither its answer nor its failure matters: the task never
// fails.
QCoro::Task<> usageReport(HttpClient base, QString path);
QCoro::Task<> usageReport(DataModel &model, QString path);
// The same, without waiting for it.
void sendUsageReport(HttpClient base, const QString &path);
void sendUsageReport(DataModel &model, const QString &path);

// Logs an analytics event when the model holds an analytics observer.
void logAnalyticsEvent(DataModel &model, const QString &name, const QVariantMap &parameters = {});

} // namespace qx
