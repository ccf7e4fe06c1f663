/*
 * Runs tasks one at a time on a single worker thread, in queue order. async counts each task as
 * external work of the main loop before queueing it, and the wrapper ends that work once the task
 * has run, so settling waits for it.
 */
#include "platform/runloop/background_queue.h"

#include "platform/runloop/run_loop.h"

namespace platform {

BackgroundQueue& BackgroundQueue::shared() {
    static BackgroundQueue queue;
    return queue;
}

BackgroundQueue::BackgroundQueue() : thread_([this] { work(); }) {}

BackgroundQueue::~BackgroundQueue() {
    {
        std::lock_guard guard(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void BackgroundQueue::async(std::function<void()> task) {
    std::shared_ptr<RunLoop> loop = RunLoop::mainShared();
    loop->beginExternalWork();
    {
        std::lock_guard guard(mutex_);
        // The captured loop is the one that counted the work, so the end reaches it even if the
        // main loop is reset meanwhile.
        tasks_.push_back([task = std::move(task), loop] {
            task();
            loop->endExternalWork();
        });
    }
    wake_.notify_all();
}

void BackgroundQueue::drain() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return tasks_.empty() && !busy_; });
}

void BackgroundQueue::work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || !tasks_.empty(); });
            // Stopping still runs every queued task first, because only an empty queue ends the
            // worker.
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
            busy_ = true;
        }
        task();
        {
            std::lock_guard guard(mutex_);
            busy_ = false;
        }
        idle_.notify_all();
    }
}

}  // namespace platform
