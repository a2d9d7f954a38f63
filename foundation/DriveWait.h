#pragma once

// Where the program waits for the drive. On the user-interface thread the application runs the
// wait off that thread (the window keeps painting and answering, its input held, a busy cursor
// shown) and returns when the drive has answered or the link has given up; on any other thread,
// and without an application (tests of the core folders, batch runs), the work runs where it is
// called. Either way the caller sees the work's result or the exception it threw.

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

// Runs work (which throws nothing) where the installed wait puts it and returns when it has ended.
void fnRunDriveWait(const std::function<void()>& work);
// The application's wait (empty: the work runs on the calling thread). Returns the previous one.
using DriveWait = std::function<void(const std::function<void()>&)>;
DriveWait fnSetDriveWait(DriveWait wait);

// work() as if called here, its drive requests waited for as fnRunDriveWait says.
template <class F> auto fnAwaitDrive(F&& work) -> std::invoke_result_t<F&> {
    using Result = std::invoke_result_t<F&>;
    std::exception_ptr error;
    if constexpr (std::is_void_v<Result>) {
        fnRunDriveWait([&] {
            try {
                work();
            } catch (...) {
                error = std::current_exception();
            }
        });
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<Result> result;
        fnRunDriveWait([&] {
            try {
                result.emplace(work());
            } catch (...) {
                error = std::current_exception();
            }
        });
        if (error)
            std::rethrow_exception(error);
        return std::move(*result);
    }
}
