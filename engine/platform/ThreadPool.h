#pragma once
/// A small pool of worker threads for work that must not hold up the frame.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace isles {

/// Fixed workers taking jobs from one queue in submission order. A job that throws is logged and
/// dropped; the worker carries on. Destruction runs every job already queued, then joins.
class ThreadPool {
public:
    /// Starts the given number of workers (at least one).
    explicit ThreadPool(int workers);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    /// Queues a job; any thread may submit, including a job.
    void Submit(std::function<void()> job);
    /// Blocks until the queue is empty and no job is running. Never call it from a job.
    void WaitIdle();
    /// Number of worker threads.
    int WorkerCount() const { return static_cast<int>(workers_.size()); }

    /// The process-wide pool: one worker per spare core, between one and four.
    static ThreadPool& Shared();

private:
    void Work(std::stop_token stop);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    int running_ = 0;
    std::vector<std::jthread> workers_;
};

}  // namespace isles
