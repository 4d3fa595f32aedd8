#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class RoutineScheduler;

// A timed routine: a coroutine that a component starts and the frame loop resumes.
// Write it as a member function returning Routine, and use co_await WaitSeconds(s),
// co_await NextFrame() or co_await WaitUntil(pred) inside.
class Routine {
public:
    struct promise_type;
    using handle_type = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Seconds, Frame, Until };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double wakeTime = 0.0;
        uint64_t suspendFrame = 0;
        std::function<bool()> until;
        RoutineScheduler* scheduler = nullptr;

        Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (m_handle) m_handle.destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (m_handle) m_handle.destroy();
    }

    handle_type Release() { return std::exchange(m_handle, {}); }

private:
    explicit Routine(handle_type h) : m_handle(h) {}
    handle_type m_handle;
};

// Names one started routine, for StopRoutine.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h);
    void await_resume() const noexcept {}
};

}  // namespace engine
