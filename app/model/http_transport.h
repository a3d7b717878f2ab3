#pragma once

#include "http_client.h"

namespace qx {

// Sends `req` as it is and waits for the answer; throws HttpFailure when
// there is none.
QCoro::Task<HttpResponse> transfer(HttpClient::Options options, HttpRequest req);

// Transfers on the wire right now.
int transfersInFlight();

} // namespace qx
