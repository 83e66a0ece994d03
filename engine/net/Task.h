#pragma once
/// A pollable asynchronous result: a shared handle whose last owner cancels the work when dropped.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace isles::net {

/// The value of a task that only reports completion.
struct Unit {};

/// Why a task failed: a text for the log and the player, and a code where the source has one.
struct TaskError {
    std::string message;
    int code = 0;
};

template <typename T> class Task;

namespace detail {
template <typename T> struct TaskState {
    bool done = false;
    bool cancelled = false;
    std::optional<T> value;
    std::optional<TaskError> error;
    std::vector<std::function<void(const Task<T>&)>> callbacks;
    std::vector<std::shared_ptr<void>> resources;  // what runs the task; released with the state
    std::function<void()> onCancel;

    ~TaskState() {
        if (!done && onCancel) onCancel();
    }
};
}  // namespace detail

/// The producer side of a task; holds it weakly, so it never keeps an abandoned task alive.
template <typename T> class TaskCompleter {
public:
    TaskCompleter() = default;
    /// Finishes the task with a value (ignored when it is already finished or gone).
    void Succeed(T value) const { Finish(std::move(value), std::nullopt); }
    /// Finishes the task with an error (ignored when it is already finished or gone).
    void Fail(TaskError error) const { Finish(std::nullopt, std::move(error)); }
    /// True while some handle still owns the unfinished task.
    bool Pending() const {
        auto s = state_.lock();
        return s && !s->done;
    }
    /// Ties a resource's lifetime to the task (a nested request, a transfer).
    void KeepAlive(std::shared_ptr<void> resource) const {
        if (auto s = state_.lock()) s->resources.push_back(std::move(resource));
    }
    /// Called once if the task is cancelled or abandoned before it finishes.
    void OnCancel(std::function<void()> fn) const {
        if (auto s = state_.lock()) s->onCancel = std::move(fn);
    }

private:
    friend class Task<T>;
    explicit TaskCompleter(std::weak_ptr<detail::TaskState<T>> s) : state_(std::move(s)) {}
    void Finish(std::optional<T> value, std::optional<TaskError> error) const;
    std::weak_ptr<detail::TaskState<T>> state_;
};

/// A handle to an asynchronous result. Copies share it; when the last copy goes, unfinished work is cancelled.
template <typename T> class Task {
public:
    Task() = default;

    /// A new unfinished task and the completer that finishes it.
    static std::pair<Task, TaskCompleter<T>> Create() {
        Task t;
        t.state_ = std::make_shared<detail::TaskState<T>>();
        return {t, TaskCompleter<T>(t.state_)};
    }
    /// A task that has already failed.
    static Task FromError(TaskError error) {
        auto [t, c] = Create();
        c.Fail(std::move(error));
        return t;
    }
    /// A task that has already succeeded.
    static Task FromValue(T value) {
        auto [t, c] = Create();
        c.Succeed(std::move(value));
        return t;
    }

    /// True when the handle refers to a task.
    bool Valid() const { return state_ != nullptr; }
    /// True once the task succeeded, failed or was cancelled.
    bool IsDone() const { return state_ && state_->done; }
    /// True when the task finished with a value.
    bool Succeeded() const { return state_ && state_->done && state_->value.has_value(); }
    /// True when the task finished with an error (cancellation included).
    bool Failed() const { return state_ && state_->done && !state_->value.has_value(); }
    /// True when the task was cancelled.
    bool Cancelled() const { return state_ && state_->cancelled; }
    /// The value; only valid when Succeeded().
    const T& Value() const { return *state_->value; }
    /// The value or null.
    const T* TryValue() const { return Succeeded() ? &*state_->value : nullptr; }
    /// The error; empty unless Failed().
    const TaskError& Error() const {
        static const TaskError none;
        return (state_ && state_->error) ? *state_->error : none;
    }

    /// Stops the work; callbacks do not run and the task reads as failed with "cancelled".
    void Cancel() {
        if (!state_ || state_->done) return;
        state_->done = true;
        state_->cancelled = true;
        state_->error = TaskError{"cancelled", 0};
        state_->callbacks.clear();
        if (auto fn = std::move(state_->onCancel)) fn();
        state_->resources.clear();
    }

    /// Runs fn when the task finishes (at once when it already has). Cancelled tasks run nothing.
    const Task& OnComplete(std::function<void(const Task&)> fn) const {
        if (!state_) return *this;
        if (state_->done) {
            if (!state_->cancelled) fn(*this);
        } else {
            state_->callbacks.push_back(std::move(fn));
        }
        return *this;
    }

    /// A follow-on task: fn(finished, completer) produces its result. Dropping it cancels this one too.
    template <typename U, typename F> Task<U> Then(F fn) const {
        // Plain names, not a structured binding: clang 14 (the fuzz build) refuses lambda
        // captures of bindings.
        auto created = Task<U>::Create();
        Task<U> down = created.first;
        auto completer = created.second;
        completer.KeepAlive(std::make_shared<Task>(*this));
        OnComplete([completer, fn = std::move(fn)](const Task& up) mutable { fn(up, completer); });
        return down;
    }

private:
    friend class TaskCompleter<T>;
    std::shared_ptr<detail::TaskState<T>> state_;
};

template <typename T>
void TaskCompleter<T>::Finish(std::optional<T> value, std::optional<TaskError> error) const {
    auto s = state_.lock();
    if (!s || s->done) return;
    s->done = true;
    s->value = std::move(value);
    s->error = std::move(error);
    s->onCancel = nullptr;
    auto callbacks = std::move(s->callbacks);
    Task<T> handle;
    handle.state_ = s;
    for (auto& cb : callbacks) cb(handle);
    s->resources.clear();
}

}  // namespace isles::net
