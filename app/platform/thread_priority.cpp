#include "thread_priority.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace qx {

namespace {
// The weakest nice value: a share of about 1.5 % against a normal thread.
[[maybe_unused]] constexpr int kWeakestNice = 19;
} // namespace

void lowerCurrentThreadPriority()
{
#ifdef Q_OS_LINUX
    // Linux keeps a nice value per thread.
    ::setpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)), kWeakestNice);
#endif
}

} // namespace qx
