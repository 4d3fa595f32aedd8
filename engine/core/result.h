#pragma once
#include <optional>
#include <string>
#include <utility>

namespace engine {

// Outcome of an I/O step: ok, or a message that says what failed.
class [[nodiscard]] Status {
public:
    Status() = default;
    static Status Ok() { return {}; }
    static Status Fail(std::string message) {
        Status s;
        s.m_message = std::move(message);
        s.m_ok = false;
        return s;
    }

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    const std::string& message() const { return m_message; }

private:
    bool m_ok = true;
    std::string m_message;
};

// A value, or the message of why there is none.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Status failure) : m_message(failure.message()) {}
    static Result Fail(std::string message) { return Result(Status::Fail(std::move(message))); }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return *m_value; }
    T& value() & { return *m_value; }
    T&& value() && { return std::move(*m_value); }
    const T* operator->() const { return &*m_value; }
    const T& operator*() const { return *m_value; }
    const std::string& message() const { return m_message; }

private:
    std::optional<T> m_value;
    std::string m_message;
};

}  // namespace engine

// Returns the failure of a step (a Status or a Result) from the enclosing function, which
// returns a Status or a Result of its own: `TRY(table.Text("name", row.name));`.
#define TRY(...)                                                                                         \
    do {                                                                                                 \
        if (auto tryStep_ = (__VA_ARGS__); !tryStep_) return ::engine::Status::Fail(tryStep_.message()); \
    } while (false)
