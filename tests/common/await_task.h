#pragma once

#include <QCoroTask>

#include <exception>
#include <optional>

namespace qx::test {

// QCoro::waitFor, but a task that throws hands its exception to the test
// instead of leaving the nested event loop running for ever.
template <typename T> T await(QCoro::Task<T> task)
{
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        auto wrapper = [](QCoro::Task<T> t, std::exception_ptr *e) -> QCoro::Task<> {
            try {
                co_await t;
            } catch (...) {
                *e = std::current_exception();
            }
        };
        QCoro::waitFor(wrapper(std::move(task), &error));
        if (error)
            std::rethrow_exception(error);
    } else {
        auto wrapper = [](QCoro::Task<T> t, std::exception_ptr *e) -> QCoro::Task<std::optional<T>> {
            try {
                co_return co_await t;
            } catch (...) {
                *e = std::current_exception();
                co_return std::nullopt;
            }
        };
        std::optional<T> result = QCoro::waitFor(wrapper(std::move(task), &error));
        if (error)
            std::rethrow_exception(error);
        return std::move(*result);
    }
}

} // namespace qx::test
