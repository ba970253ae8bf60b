/*
 * Windows form of the same helper. Work runs on a new thread whose reserved stack is stackBytes,
 * inside a single-threaded COM apartment, while the caller waits. An exception from the work is
 * rethrown on the caller's thread after the thread handle is closed.
 */
#include "config_ui/tests/BoundedStack.h"

#include <objbase.h>
#include <windows.h>

#include <exception>
#include <stdexcept>

namespace {

struct Job {
    const std::function<void()>* work;
    std::exception_ptr error;
};

DWORD WINAPI RunJob(void* context) {
    Job* job = static_cast<Job*>(context);
    // The work makes MSXML documents of its own, as a host's user interface thread does.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    try {
        (*job->work)();
    } catch (...) {
        job->error = std::current_exception();
    }
    // Comes after the try so that it runs whether or not the work threw.
    CoUninitialize();
    return 0;
}

} // namespace

void RunWithStackOf(std::size_t stackBytes, const std::function<void()>& work) {
    Job job{&work, nullptr};
    // STACK_SIZE_PARAM_IS_A_RESERVATION makes stackBytes the reserved size rather than the initial
    // commit, so it is the limit that deep recursion runs into.
    HANDLE thread = CreateThread(nullptr, stackBytes, &RunJob, &job,
                                 STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!thread)
        throw std::runtime_error("no thread with the stack size asked for");
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    if (job.error)
        std::rethrow_exception(job.error);
}
