/*
 * Runs work on a new POSIX thread with a chosen stack size and blocks the caller until it ends.
 * Any exception the work threw is then rethrown on the caller's thread. Job carries the work and
 * the captured exception between the two threads.
 */
#include "config_ui/tests/BoundedStack.h"

#include <pthread.h>

#include <exception>
#include <stdexcept>

namespace {

struct Job {
    const std::function<void()>* work;
    std::exception_ptr error;
};

void* RunJob(void* context) {
    Job* job = static_cast<Job*>(context);
    try {
        (*job->work)();
    } catch (...) {
        job->error = std::current_exception();
    }
    return nullptr;
}

} // namespace

void RunWithStackOf(std::size_t stackBytes, const std::function<void()>& work) {
    Job job{&work, nullptr};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stackBytes);
    pthread_t thread;
    // The new thread reads and writes job, which lives in this frame, so the join must come before
    // this function returns.
    const int started = pthread_create(&thread, &attributes, &RunJob, &job);
    pthread_attr_destroy(&attributes);
    if (started != 0)
        throw std::runtime_error("no thread with the stack size asked for");
    pthread_join(thread, nullptr);
    if (job.error)
        std::rethrow_exception(job.error);
}
