#pragma once
// One serial queue of work off the main thread. Each task counts as external
// work of the main loop until it has run, so settle() waits for it.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class BackgroundQueue {
public:
    static BackgroundQueue& shared();
    ~BackgroundQueue();

    void async(std::function<void()> task);
    // Blocks until every task queued so far has run.
    void drain();

private:
    BackgroundQueue();
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> tasks_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace platform
