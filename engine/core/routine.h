#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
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
        std::unique_ptr<std::function<bool()>> until;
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

// GCC 12 destroys the temporaries of a co_await expression twice. Awaiters are therefore
// trivially destructible, and a predicate given to WaitUntil as a temporary must be too: capture
// `this`, pointers or references, or name the lambda first and pass the name.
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
    template <class F>
    requires std::is_invocable_r_v<bool, F&> &&
        (std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>)explicit WaitUntil(F&& predicate)
        : m_predicate(new std::function<bool()>(std::forward<F>(predicate))) {}
    bool await_ready() const noexcept { return false; }
    // Hands the predicate to the routine, which owns it from then on. Always co_await a WaitUntil.
    void await_suspend(Routine::handle_type h) const;
    void await_resume() const noexcept {}

private:
    std::function<bool()>* m_predicate;
};

}  // namespace engine
