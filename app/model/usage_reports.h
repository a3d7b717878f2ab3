#pragma once

#include <QString>
#include <QVariantMap>

namespace qx {

class DataModel;

// Sends a usage report ("/log..." path, already percent-encoded) through the
// base client and forgets it: neither its answer nor its failure matters.
void sendUsageReport(DataModel &model, const QString &path);

// Logs an analytics event when the model holds an analytics observer.
void logAnalyticsEvent(DataModel &model, const QString &name, const QVariantMap &parameters = {});

} // namespace qx
