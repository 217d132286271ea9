#pragma once
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/sdk/Dispatch.h"

namespace engine::sdk {

enum class TaskStatus { Pending, Canceled, Faulted, Completed };

// What reading the result of a canceled or faulted task throws. Continuations catch it (and
// anything else they throw): their own task then ends faulted with its text.
class TaskError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
class Task;

namespace detail {
template <class T>
using TaskValue = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
struct TaskState : std::enable_shared_from_this<TaskState<T>> {
    using Continuation = std::function<void(std::shared_ptr<TaskState>)>;

    explicit TaskState(std::weak_ptr<Dispatch> d) : dispatch(std::move(d)) {}
    // A fault nobody read (say, a continuation's task that was thrown away) would be lost
    // without a word.
    ~TaskState() {
        if (status == TaskStatus::Faulted && !observed)
            Log::Error("A task failed and nothing read it: {}", fault);
    }
    TaskState(const TaskState&) = delete;
    TaskState& operator=(const TaskState&) = delete;

    // Where continuations run; once its engine is gone they are dropped.
    const std::weak_ptr<Dispatch> dispatch;
    std::mutex mutex;
    std::condition_variable finished;
    TaskStatus status = TaskStatus::Pending;
    std::optional<TaskValue<T>> value;
    std::string fault;
    // Someone read the outcome, or added a continuation that is handed the task.
    bool observed = false;
    // Held without a reference back to this state, so a task that never ends leaks nothing.
    std::vector<Continuation> continuations;

    // Ends the task once; later calls are ignored. Continuations are scheduled after the lock.
    template <class Fill>
    bool Finish(TaskStatus outcome, Fill fill) {
        std::vector<Continuation> due;
        {
            std::lock_guard lock(mutex);
            if (status != TaskStatus::Pending) return false;
            fill(*this);
            status = outcome;
            due.swap(continuations);
        }
        finished.notify_all();
        for (auto& c : due) c(this->shared_from_this());
        return true;
    }
};

template <class F, class T>
using ContinuationResult = std::invoke_result_t<F&, const Task<T>&>;
}  // namespace detail

// The producing side of a Task: ends it once, with a result, a fault text or a cancel.
template <class T>
class TaskSource {
public:
    // The task's continuations run on `dispatch`'s threads.
    explicit TaskSource(std::weak_ptr<Dispatch> dispatch)
        : state_(std::make_shared<detail::TaskState<T>>(std::move(dispatch))) {}

    Task<T> task() const { return Task<T>(state_); }

    template <class... V>
    bool SetResult(V&&... value) const {
        return state_->Finish(TaskStatus::Completed, [&](detail::TaskState<T>& s) {
            if constexpr (std::is_void_v<T>)
                s.value.emplace();
            else
                s.value.emplace(std::forward<V>(value)...);
        });
    }
    bool SetException(std::string text) const {
        return state_->Finish(TaskStatus::Faulted,
                              [&](detail::TaskState<T>& s) { s.fault = std::move(text); });
    }
    bool SetCanceled() const {
        return state_->Finish(TaskStatus::Canceled, [](detail::TaskState<T>&) {});
    }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

// An asynchronous result shared by copies. Continuations run once the task has ended, on
// its engine's SDK worker (ContinueWith) or on its main thread (ContinueWithOnMainThread),
// never inside the call that adds them, and not at all once that engine is gone.
template <class T>
class Task {
public:
    using Value = detail::TaskValue<T>;

    // A task that never ends (no source).
    Task() : state_(std::make_shared<detail::TaskState<T>>(std::weak_ptr<Dispatch>{})) {}

    TaskStatus Status() const {
        std::lock_guard lock(state_->mutex);
        state_->observed = true;
        return state_->status;
    }
    // Ended, whichever way.
    bool IsCompleted() const { return Status() != TaskStatus::Pending; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Completed; }

    // The result of a task that completed; throws TaskError for any other state.
    const Value& Result() const {
        std::lock_guard lock(state_->mutex);
        state_->observed = true;
        switch (state_->status) {
            case TaskStatus::Completed:
                return *state_->value;
            case TaskStatus::Faulted:
                throw TaskError(state_->fault);
            case TaskStatus::Canceled:
                throw TaskError("the task was canceled");
            case TaskStatus::Pending:
                break;
        }
        throw TaskError("the task has not ended");
    }
    // The fault's text; empty unless faulted.
    std::string Exception() const {
        std::lock_guard lock(state_->mutex);
        state_->observed = true;
        return state_->status == TaskStatus::Faulted ? state_->fault : std::string{};
    }
    // Blocks until the task ends or `timeout` passes; true if it ended. Never call it on the
    // main thread for a task that needs the main thread to end.
    bool Wait(std::chrono::milliseconds timeout) const {
        std::unique_lock lock(state_->mutex);
        return state_->finished.wait_for(lock, timeout,
                                         [&] { return state_->status != TaskStatus::Pending; });
    }

    // `f(task)` on the worker thread once this task has ended; the returned task carries its result.
    template <class F>
    Task<detail::ContinuationResult<F, T>> ContinueWith(F f) const {
        return Then(std::move(f), [](Dispatch& d, std::function<void()> job) { d.ToWorker(std::move(job)); });
    }
    // `f(task)` on the main thread, in a frame after this task has ended.
    template <class F>
    Task<detail::ContinuationResult<F, T>> ContinueWithOnMainThread(F f) const {
        return Then(std::move(f),
                    [](Dispatch& d, std::function<void()> job) { d.ToMainThread(std::move(job)); });
    }

private:
    template <class U>
    friend class TaskSource;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

    template <class F, class Schedule>
    Task<detail::ContinuationResult<F, T>> Then(F f, Schedule schedule) const {
        using R = detail::ContinuationResult<F, T>;
        TaskSource<R> next(state_->dispatch);
        auto start = [schedule, next, f = std::move(f)](std::shared_ptr<detail::TaskState<T>> ended) {
            const std::shared_ptr<Dispatch> dispatch = ended->dispatch.lock();
            if (!dispatch) return;
            schedule(*dispatch, [next, f, antecedent = Task<T>(std::move(ended))]() mutable {
                try {
                    if constexpr (std::is_void_v<R>) {
                        f(antecedent);
                        next.SetResult();
                    } else {
                        next.SetResult(f(antecedent));
                    }
                } catch (const std::exception& e) {
                    next.SetException(e.what());
                } catch (...) {
                    next.SetException("unknown error");
                }
            });
        };
        bool ended;
        {
            std::lock_guard lock(state_->mutex);
            state_->observed = true;
            ended = state_->status != TaskStatus::Pending;
            if (!ended) state_->continuations.push_back(start);
        }
        if (ended) start(state_);
        return next.task();
    }

    std::shared_ptr<detail::TaskState<T>> state_;
};

}  // namespace engine::sdk
