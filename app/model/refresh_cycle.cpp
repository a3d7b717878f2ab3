// The refresh cycle: brings the stored state up to date with the service.
#include "data_model.h"

#include "app_globals.h"

namespace qx {

QCoro::Task<> DataModel::update()
{
    if (noQuotaTraffic())
        globals().isAuthShow = true;
    notifyListeners();
    co_return;
}

} // namespace qx
