#include "engine/bus/payload.h"

#include <cstdio>

#include "engine/core/log.h"

namespace engine {
namespace {
const char* KindName(Payload::Kind k) {
    switch (k) {
        case Payload::Kind::None: return "none";
        case Payload::Kind::Int: return "int";
        case Payload::Kind::Float: return "float";
        case Payload::Kind::Double: return "double";
        case Payload::Kind::Doubles: return "doubles";
        case Payload::Kind::IntPair: return "intpair";
        case Payload::Kind::String: return "string";
        case Payload::Kind::Strings: return "strings";
        case Payload::Kind::Position: return "position";
        case Payload::Kind::Struct: return "struct";
    }
    return "?";
}

std::string Number(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    // Prefer the shortest form that reads back the same.
    for (int precision = 1; precision <= 17; ++precision) {
        char shortBuf[40];
        std::snprintf(shortBuf, sizeof shortBuf, "%.*g", precision, v);
        if (std::strtod(shortBuf, nullptr) == v) return shortBuf;
    }
    return buf;
}
}  // namespace

void Payload::WrongType(std::string_view wanted) const {
    std::string line = "payload read as ";
    line += wanted;
    line += " but holds ";
    line += KindName(kind());
    Log::Warning(line);
}

std::optional<int> Payload::AsInt() const {
    if (const int* v = std::get_if<int>(&m_value)) return *v;
    WrongType("int");
    return std::nullopt;
}

std::optional<float> Payload::AsFloat() const {
    if (const float* v = std::get_if<float>(&m_value)) return *v;
    WrongType("float");
    return std::nullopt;
}

std::optional<double> Payload::AsDouble() const {
    if (const double* v = std::get_if<double>(&m_value)) return *v;
    WrongType("double");
    return std::nullopt;
}

const std::vector<double>* Payload::AsDoubles() const {
    if (const auto* v = std::get_if<std::vector<double>>(&m_value)) return v;
    WrongType("doubles");
    return nullptr;
}

std::optional<IntPair> Payload::AsIntPair() const {
    if (const auto* v = std::get_if<IntPair>(&m_value)) return *v;
    WrongType("intpair");
    return std::nullopt;
}

const std::string* Payload::AsString() const {
    if (const auto* v = std::get_if<std::string>(&m_value)) return v;
    WrongType("string");
    return nullptr;
}

const std::vector<std::string>* Payload::AsStrings() const {
    if (const auto* v = std::get_if<std::vector<std::string>>(&m_value)) return v;
    WrongType("strings");
    return nullptr;
}

std::optional<Position> Payload::AsPosition() const {
    if (const auto* v = std::get_if<Position>(&m_value)) return *v;
    WrongType("position");
    return std::nullopt;
}

std::string Payload::ToString() const {
    switch (kind()) {
        case Kind::None: return "none";
        case Kind::Int: return "int:" + std::to_string(std::get<int>(m_value));
        case Kind::Float: return "float:" + Number(static_cast<double>(std::get<float>(m_value)));
        case Kind::Double: return "double:" + Number(std::get<double>(m_value));
        case Kind::Doubles: {
            std::string s = "doubles:[";
            const auto& v = std::get<std::vector<double>>(m_value);
            for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + Number(v[i]);
            return s + "]";
        }
        case Kind::IntPair: {
            const auto& p = std::get<IntPair>(m_value);
            return "intpair:[" + std::to_string(p.first) + "," + std::to_string(p.second) + "]";
        }
        case Kind::String: return "string:" + std::get<std::string>(m_value);
        case Kind::Strings: {
            std::string s = "strings:[";
            const auto& v = std::get<std::vector<std::string>>(m_value);
            for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + v[i];
            return s + "]";
        }
        case Kind::Position: {
            const auto& p = std::get<Position>(m_value);
            return "position:[" + Number(static_cast<double>(p.x)) + "," + Number(static_cast<double>(p.y)) + "," +
                   Number(static_cast<double>(p.z)) + "]";
        }
        case Kind::Struct: return "struct";
    }
    return "?";
}

bool Payload::operator==(const Payload& other) const {
    if (kind() != other.kind()) return false;
    if (kind() == Kind::Struct) return false;  // opaque values never compare equal
    return m_value.index() == other.m_value.index() && ToString() == other.ToString();
}

}  // namespace engine
