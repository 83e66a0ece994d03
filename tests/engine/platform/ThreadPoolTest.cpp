/*
 * Checks that the pool loses no job and that its waits are real: WaitIdle, the destructor,
 * parallel workers, a throwing job and the shared instance. Jobs report through counters on the
 * test's stack that they capture by reference, so a test has to wait for the pool before those
 * counters go away.
 */
#include "engine/platform/ThreadPool.h"

#include "engine/core/Debug.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace isles {
namespace {

// Busy work long enough that an early return from WaitIdle would see unfinished jobs.
void Spin() {
    // volatile forces every addition to happen; otherwise the optimiser could drop the loop and
    // the job would take no time.
    volatile unsigned sink = 0;
    for (unsigned i = 0; i < 20000; ++i) sink = sink + i;
}

TEST(ThreadPoolTest, WaitIdleWaitsForEveryJobIncludingJobsSubmittedByJobs) {
    ThreadPool pool(3);
    EXPECT_EQ(pool.WorkerCount(), 3);
    std::atomic<int> done{0};
    for (int i = 0; i < 200; ++i) {
        pool.Submit([&] {
            Spin();
            // The inner job is submitted while the outer one is still running, so the pool is
            // never idle between them. 200 outer and 200 inner jobs give 400.
            pool.Submit([&] {
                Spin();
                done.fetch_add(1);
            });
            done.fetch_add(1);
        });
    }
    pool.WaitIdle();
    EXPECT_EQ(done.load(), 400);
    pool.WaitIdle();  // already idle: returns at once
}

TEST(ThreadPoolTest, DestructionRunsQueuedJobsThenJoins) {
    // Declared outside the block because queued jobs still write to it while the pool's destructor
    // runs.
    std::atomic<int> done{0};
    {
        ThreadPool pool(1);
        for (int i = 0; i < 100; ++i) {
            pool.Submit([&] {
                Spin();
                done.fetch_add(1);
            });
        }
    }
    EXPECT_EQ(done.load(), 100);
}

TEST(ThreadPoolTest, WorkersRunJobsAtTheSameTime) {
    ThreadPool pool(4);
    std::mutex mutex;
    std::condition_variable cv;
    int arrived = 0;
    std::atomic<int> metAll{0};
    for (int i = 0; i < 4; ++i) {
        pool.Submit([&] {
            // Each job keeps its worker until all four have arrived. Waiting releases the mutex so
            // the others can count themselves; with fewer than four workers running at once, the
            // wait would time out and metAll would stay below 4.
            std::unique_lock lock(mutex);
            ++arrived;
            cv.notify_all();
            // The bound only keeps a broken pool from hanging the suite.
            if (cv.wait_for(lock, std::chrono::seconds(10), [&] { return arrived == 4; })) metAll.fetch_add(1);
        });
    }
    pool.WaitIdle();
    EXPECT_EQ(metAll.load(), 4);
}

TEST(ThreadPoolTest, AThrowingJobIsLoggedAndTheWorkerCarriesOn) {
    ScopedLogCapture log;
    ThreadPool pool(1);
    std::atomic<int> done{0};
    // With a single worker, the next job can only run if that worker gets past the exception.
    pool.Submit([] { throw std::runtime_error("tile build broke"); });
    pool.Submit([&] { done.fetch_add(1); });
    pool.WaitIdle();
    EXPECT_EQ(done.load(), 1);
    EXPECT_TRUE(log.Contains("tile build broke"));
}

TEST(ThreadPoolTest, SharedPoolIsOneInstanceWithWorkers) {
    EXPECT_EQ(&ThreadPool::Shared(), &ThreadPool::Shared());
    EXPECT_GE(ThreadPool::Shared().WorkerCount(), 1);
    std::atomic<bool> ran{false};
    ThreadPool::Shared().Submit([&] { ran = true; });
    ThreadPool::Shared().WaitIdle();
    EXPECT_TRUE(ran.load());
}

}  // namespace
}  // namespace isles
