/*
 * Runs submitted jobs on a fixed set of threads sharing one queue. Submit adds a job under mutex_
 * and wakes one worker; Work takes the front job, runs it unlocked and then updates running_, and
 * whichever worker leaves the pool idle wakes WaitIdle.
 */
#include "engine/platform/ThreadPool.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <exception>

namespace isles {

ThreadPool::ThreadPool(int workers) {
    int count = std::max(1, workers);
    workers_.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) workers_.emplace_back([this](std::stop_token stop) { Work(stop); });
}

ThreadPool::~ThreadPool() {
    // All workers are asked to stop before the first join, so they drain the queue together.
    for (auto& worker : workers_) worker.request_stop();
    workers_.clear();  // joins
}

void ThreadPool::Submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void ThreadPool::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && running_ == 0; });
}

ThreadPool& ThreadPool::Shared() {
    // An unknown core count is reported as 0, giving -1 and so 1 worker; 8 cores give 7, cut to 4.
    static ThreadPool pool(std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 4));
    return pool;
}

void ThreadPool::Work(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    for (;;) {
        // A stop request wakes the wait; queued jobs still run before the worker leaves.
        wake_.wait(lock, stop, [this] { return !jobs_.empty(); });
        if (jobs_.empty()) return;
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        // Counted before unlocking, so WaitIdle cannot mistake a job just taken for an idle pool.
        ++running_;
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            Debug::LogErrorf("A background job failed: {}", e.what());
        } catch (...) {
            Debug::LogError("A background job failed with an unknown exception");
        }
        job = nullptr;  // release captures outside the lock
        lock.lock();
        --running_;
        if (jobs_.empty() && running_ == 0) idle_.notify_all();
    }
}

}  // namespace isles
