#include "engine/jobs/thread.h"

#include <QThread>

#include <atomic>

namespace quarnel::engine {

namespace {

std::atomic<int> running_jobs{0};

} // namespace

int running_job_count() {
    return running_jobs.load();
}

namespace detail {

void start_job_thread(std::function<void()> body) {
    // A QThread (rather than a bare std::thread) gives the job's QProcess the event dispatcher
    // it needs for its pipe notifiers. The thread object is deleted by the thread that started
    // it, once the body has returned.
    QThread* thread = QThread::create([body = std::move(body)] {
        body();
        --running_jobs;
    });
    ++running_jobs;
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

} // namespace detail

} // namespace quarnel::engine
