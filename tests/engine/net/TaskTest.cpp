/*
 * Checks the contract between a Task, the handle a caller holds, and its TaskCompleter, the end
 * that delivers the result. The first result wins, cancelling silences callbacks, and losing the
 * last handle cancels the work. No polling is involved: callbacks run inside the call that
 * completes the task, or inside OnComplete when it is already done.
 */
#include "engine/net/Task.h"

#include <gtest/gtest.h>

namespace isles::net {
namespace {

TEST(TaskTest, CallbacksRunOnceOnCompletionAndAtOnceWhenAlreadyDone) {
    auto [task, completer] = Task<int>::Create();
    int calls = 0, seen = 0;
    task.OnComplete([&](const Task<int>& t) {
        ++calls;
        seen = t.Value();
    });
    EXPECT_FALSE(task.IsDone());
    completer.Succeed(7);
    completer.Succeed(8);  // a second result is ignored
    completer.Fail({"late"});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, 7);
    EXPECT_TRUE(task.Succeeded());
    // Registered after completion, so it runs before OnComplete returns and raises calls to 2.
    task.OnComplete([&](const Task<int>&) { ++calls; });
    EXPECT_EQ(calls, 2);
}

TEST(TaskTest, DroppingTheLastHandleCancelsTheWork) {
    int cancelled = 0;
    TaskCompleter<int> completer;
    {
        auto [task, c] = Task<int>::Create();
        // Keeps a completer beyond the block. The cancel still fires there, so completers do not
        // keep the work alive; only task handles do.
        completer = c;
        c.OnCancel([&] { ++cancelled; });
        Task<int> copy = task;
    }
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(completer.Pending());
    completer.Succeed(1);  // harmless after the task is gone
}

TEST(TaskTest, CancelSkipsCallbacksAndReadsAsFailed) {
    auto [task, completer] = Task<int>::Create();
    int cancelled = 0, calls = 0;
    completer.OnCancel([&] { ++cancelled; });
    task.OnComplete([&](const Task<int>&) { ++calls; });
    task.Cancel();
    // A result that comes after the cancel must neither run the callback nor turn the task into a
    // success.
    completer.Succeed(3);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(task.Failed());
    EXPECT_TRUE(task.Cancelled());
}

TEST(TaskTest, FollowOnTasksChainAndCancelUpstream) {
    auto [up, upDone] = Task<int>::Create();
    int upstreamCancelled = 0;
    upDone.OnCancel([&] { ++upstreamCancelled; });
    // The function gets the finished first task and must itself complete out, whether with a value
    // or an error. Here 21 becomes the text 42.
    auto twice = up.Then<std::string>([](const Task<int>& t, const TaskCompleter<std::string>& out) {
        if (t.Failed()) return out.Fail(t.Error());
        out.Succeed(std::to_string(t.Value() * 2));
    });
    upDone.Succeed(21);
    ASSERT_TRUE(twice.Succeeded());
    EXPECT_EQ(twice.Value(), "42");

    // The follow-on owns its upstream: dropping both handles' last owner cancels the first step.
    auto [up2, up2Done] = Task<int>::Create();
    up2Done.OnCancel([&] { ++upstreamCancelled; });
    auto chained = up2.Then<int>([](const Task<int>&, const TaskCompleter<int>& out) { out.Succeed(0); });
    // Gives up the test's own handle. The follow-on still holds the first step, so nothing is
    // cancelled until chained goes too.
    up2 = {};
    EXPECT_EQ(upstreamCancelled, 0);
    chained = {};
    EXPECT_EQ(upstreamCancelled, 1);

    // The first task has already failed, so the follow-on runs at once and passes on both message
    // and code.
    auto failed = Task<int>::FromError({"boom", 3}).Then<int>(
        [](const Task<int>& t, const TaskCompleter<int>& out) { out.Fail(t.Error()); });
    EXPECT_EQ(failed.Error().message, "boom");
    EXPECT_EQ(failed.Error().code, 3);
}

}  // namespace
}  // namespace isles::net
