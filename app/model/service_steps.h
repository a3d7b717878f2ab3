#pragma once

#include "http_client.h"

#include <QCoroTask>
#include <QPointer>

namespace qx {

class ServiceClients;

// The error step of getDio() clients: prints the failure kind; logs
// time-outs and other transport failures as {kind, message}; reports a
// refused answer or a cancelled request to the service with
// GET /logerror/?deviceid=...&catch=... and waits for that report.
QCoro::Task<> serviceErrorStep(QPointer<ServiceClients> clients, HttpFailure failure);

} // namespace qx
