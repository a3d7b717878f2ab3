#pragma once

#include "http_client.h"

#include <QCoroTask>
#include <QPointer>

namespace qx {

class DataModel;

// The error step of getDio() clients: prints the failure kind; logs
// time-outs and other transport failures as {kind, message}; reports a
// refused answer or a cancelled request to the service with
// GET /logerror/?deviceid=...&catch=... and waits for that report.
QCoro::Task<> serviceErrorStep(QPointer<DataModel> model, HttpFailure failure);

} // namespace qx
