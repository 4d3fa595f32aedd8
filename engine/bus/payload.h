#pragma once
#include <any>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

struct Position {
    float x = 0, y = 0, z = 0;
    bool operator==(const Position&) const = default;
};

struct IntPair {
    int first = 0, second = 0;
    bool operator==(const IntPair&) const = default;
};

// The boxed value a bus message carries. Reading it as another type never throws:
// the reader logs a line and gets no value.
class Payload {
public:
    using Value = std::variant<std::monostate, int, float, double, std::vector<double>, IntPair, std::string, std::vector<std::string>,
                               Position, std::any>;
    enum class Kind { None, Int, Float, Double, Doubles, IntPair, String, Strings, Position, Struct };

    Payload() = default;
    Payload(int v) : m_value(v) {}
    Payload(float v) : m_value(v) {}
    Payload(double v) : m_value(v) {}
    Payload(std::vector<double> v) : m_value(std::move(v)) {}
    Payload(std::initializer_list<double> v) : m_value(std::vector<double>(v)) {}
    Payload(IntPair v) : m_value(v) {}
    Payload(std::string v) : m_value(std::move(v)) {}
    Payload(const char* v) : m_value(std::string(v)) {}
    Payload(std::vector<std::string> v) : m_value(std::move(v)) {}
    Payload(Position v) : m_value(v) {}
    // A small struct of the caller's own; read back with AsStruct<T>().
    template <class T>
    static Payload Struct(T v) {
        Payload p;
        p.m_value = std::any(std::move(v));
        return p;
    }

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    bool empty() const { return kind() == Kind::None; }

    std::optional<int> AsInt() const;
    std::optional<float> AsFloat() const;
    std::optional<double> AsDouble() const;
    const std::vector<double>* AsDoubles() const;
    std::optional<IntPair> AsIntPair() const;
    const std::string* AsString() const;
    const std::vector<std::string>* AsStrings() const;
    std::optional<Position> AsPosition() const;
    template <class T>
    const T* AsStruct() const {
        if (const auto* a = std::get_if<std::any>(&m_value)) {
            if (const T* t = std::any_cast<T>(a)) return t;
        }
        WrongType("struct");
        return nullptr;
    }

    // A stable, readable form ("int:3", "double:1.5", "string:MainScene") for logs, recorders and scripts.
    std::string ToString() const;
    bool operator==(const Payload& other) const;

private:
    void WrongType(std::string_view wanted) const;
    Value m_value;
};

}  // namespace engine
