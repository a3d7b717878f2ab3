#pragma once

#include <QCoroTask>
#include <QString>

#include <exception>
#include <vector>

namespace qx {

// Waits for tasks that were started together (a task starts when it is
// created, so create them in the order they should start). Every task runs
// to its end; afterwards the first failure, in the order given, is thrown.
template <typename... Tasks> QCoro::Task<> awaitAll(Tasks... tasks)
{
    std::vector<QCoro::Task<>> list;
    (list.push_back(std::move(tasks)), ...);
    std::exception_ptr first;
    for (auto &task : list) {
        try {
            co_await task;
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

// Lets `task` run on without anyone waiting for it. This is the one way to
// start a fire-and-forget task: when it fails, the failure is logged at
// warning level under `label` and, where crash reporting is installed,
// recorded as fatal with a stack trace; nothing else happens.
void detach(QString label, QCoro::Task<> task);

// How many detached tasks have not ended yet.
int detachedRunning();

template <typename T> void detach(QString label, QCoro::Task<T> task)
{
    detach(std::move(label), [](QCoro::Task<T> inner) -> QCoro::Task<> { co_await std::move(inner); }(std::move(task)));
}

} // namespace qx
