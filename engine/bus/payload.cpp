/*
 * Reads, prints and compares the tagged value that a message carries. The readers accept only the
 * exact kind held; anything else goes through WrongType, which logs a warning, and the caller gets
 * an empty result. ToString gives each kind its own prefix, and equality is built on that text, so
 * a change to the format can also change which payloads count as equal.
 */
#include "engine/bus/payload.h"

#include <charconv>
#include <cstdio>

#include "engine/core/log.h"

namespace engine {
namespace {
// Kind is cast straight from the variant's index, so a new kind must take the same place in both
// Value and Kind, and needs a case here and in ToString.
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

// The shortest text that reads back as the same value, in plain or exponent form, whichever is
// shorter: 40, 0.1, 1e+30, inf, nan.
template <class T>
std::string Number(T v) {
    // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters, so
    // 64 leaves ample room and the error code is not checked.
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the end comes from the returned pointer.
    return std::string(buf, written.ptr);
}

// As JSON writes a string, so an element holding a comma or a quote stays one element.
void AppendQuoted(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be
                // negative, pass as below 0x20 and be escaped. As unsigned it is copied unchanged.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char code[8];
                    std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out += code;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}
}  // namespace

void Payload::WrongType(std::string_view wanted) const {
    std::string line = "payload read as ";
    line += wanted;
    line += " but holds ";
    line += KindName(kind());
    Log::Warning(line);
}

// There is no conversion between number kinds: a payload holding float 3 gives nullopt and a
// warning here. An empty payload is logged as well, as holding "none".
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

// The pointer leads into this payload, so it is good only while the payload lives and is not
// assigned to. The same goes for AsString and AsStrings.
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
        case Kind::Float: return "float:" + Number(std::get<float>(m_value));
        case Kind::Double: return "double:" + Number(std::get<double>(m_value));
        case Kind::Doubles: {
            std::string s = "doubles:[";
            const auto& v = std::get<std::vector<double>>(m_value);
            // The comma goes before every element but the first, so {1.5, 2} gives doubles:[1.5,2]
            // and an empty list gives doubles:[].
            for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + Number(v[i]);
            return s + "]";
        }
        case Kind::IntPair: {
            const auto& p = std::get<IntPair>(m_value);
            return "intpair:[" + std::to_string(p.first) + "," + std::to_string(p.second) + "]";
        }
        // A single string is written raw, without quotes or escapes, so line breaks in it reach
        // the output.
        case Kind::String: return "string:" + std::get<std::string>(m_value);
        case Kind::Strings: {
            std::string s = "strings:[";
            const auto& v = std::get<std::vector<std::string>>(m_value);
            for (size_t i = 0; i < v.size(); ++i) {
                if (i) s += ',';
                // Quoting keeps lists apart that would otherwise read alike: {"a,b"} gives ["a,b"]
                // while {"a","b"} gives ["a","b"]. Equality depends on this.
                AppendQuoted(s, v[i]);
            }
            return s + "]";
        }
        case Kind::Position: {
            const auto& p = std::get<Position>(m_value);
            return "position:[" + Number(p.x) + "," + Number(p.y) + "," + Number(p.z) + "]";
        }
        // The content is opaque here, so every struct prints the same word, whatever its type.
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
