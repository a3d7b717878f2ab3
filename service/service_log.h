#pragma once

#include <QString>

namespace qx::service {

// One time-stamped line on standard error. Never given secrets.
void serviceLog(const QString &line);

} // namespace qx::service
