#pragma once
/// Server answers parsed on the worker pool, so a large body never holds up the frame.
#include "engine/net/HttpTypes.h"
#include "engine/net/MainThreadQueue.h"
#include "engine/net/Task.h"
#include "engine/platform/ThreadPool.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace isles {

/// A parsed answer: the value, or why the answer was refused.
template <typename T> using ParseOutcome = std::variant<T, net::TaskError>;

/// Runs a parse of a finished answer on ThreadPool::Shared() and hands its result to the main thread.
class AnswerParser {
public:
    /// Runs parse(response) on a worker, then deliver(result, out) on a later main-thread poll
    /// (net::Poll). answer must have succeeded; deliver is skipped when out's task is already
    /// finished or dropped, so an abandoned request changes nothing. A parse that throws fails
    /// the task with "malformed answer".
    template <typename T, typename Parse, typename Deliver>
    static void Run(net::HttpTask answer, net::TaskCompleter<T> out, Parse parse, Deliver deliver);

    /// Called on the worker with the body's size before each parse; null stops the calls. Tests
    /// use it to see which thread parses.
    static void SetObserver(std::function<void(std::size_t bodyBytes)> observer);

private:
    static void Observe(std::size_t bodyBytes);
};

template <typename T, typename Parse, typename Deliver>
void AnswerParser::Run(net::HttpTask answer, net::TaskCompleter<T> out, Parse parse, Deliver deliver) {
    using Result = std::invoke_result_t<Parse&, const net::HttpResponse&>;
    struct Job {
        net::HttpTask answer;  // owns the body; only read on the worker, released on the main thread
        net::TaskCompleter<T> out;
        Parse parse;
        Deliver deliver;
        std::optional<Result> result;
    };
    auto job = std::make_shared<Job>(Job{std::move(answer), std::move(out), std::move(parse), std::move(deliver), {}});
    ThreadPool::Shared().Submit([job]() mutable {
        const net::HttpResponse& response = job->answer.Value();
        Observe(response.body.size());
        try {
            job->result.emplace(job->parse(response));
        } catch (const std::exception&) {
            // Left empty: the task fails below rather than never finishing.
        }
        // The queue's lock publishes the result (release on post, acquire on drain), and moving
        // the job in leaves every last reference, the body included, to the main thread.
        net::MainThreadQueue::Post([job = std::move(job)] {
            if (!job->out.Pending()) return;
            if (!job->result) return job->out.Fail({"malformed answer", 0});
            job->deliver(std::move(*job->result), job->out);
        });
    });
}

}  // namespace isles
