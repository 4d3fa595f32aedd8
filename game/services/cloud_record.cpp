/*
 * Builds, reads and merges the JSON record of the home world. Creation gives the base record,
 * ReadNode turns the database's text into a checked value, and Stage lays chosen cloud members
 * over a copy of the mirror. Member and ReadAmount sit under these reads, so a missing member or a
 * wrong type ends as "absent" instead of an error. The functions share no state, and the caller
 * passes in the names and culture.
 */
#include "game/services/cloud_record.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace game::cloud_record {
namespace {

constexpr int kGenerators = 10;

}  // namespace

std::string AmountText(double value) {
    // ReadAmount rejects infinite and NaN amounts, so they are written as "0", which can be read
    // back.
    if (!std::isfinite(value)) value = 0.0;
    return engine::FormatNumber(value, "G15", engine::Culture::Invariant());
}

// The result points into `object`, so it is valid only while that object lives and the member
// stays in place.
const engine::Json* Member(const engine::Json& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(std::string(name));
    return it == object.end() ? nullptr : &*it;
}

std::optional<double> ReadAmount(const engine::Json* member, const engine::Culture& culture) {
    if (!member) return std::nullopt;
    std::optional<double> value;
    if (member->is_number()) value = member->get<double>();
    else if (member->is_string()) {
        const std::string& text = member->get_ref<const std::string&>();
        // The invariant form goes first because "1.5" could read as 15 in a culture that groups
        // digits with a dot.
        value = engine::ParseNumber(text, engine::Culture::Invariant());
        if (!value) value = engine::ParseNumber(text, culture);
    }
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

engine::Json Creation(const CloudRecordNames& names) {
    engine::Json home = engine::Json::object();
    home["UserCash"] = "0";
    home["Total" + names.Currency_2] = "0";
    home["Total" + names.Currency_2 + "Claim"] = "0";
    home["Total" + names.Currency_2 + "Sacrifice"] = "0";
    home["BonusPer" + names.Currency_2] = "0";
    home["TotalReset"] = 0;
    home["TotalSeasonEarning"] = "0";
    home["TotalLifeTimeEarning"] = "0";
    engine::Json generators = engine::Json::object();
    for (int i = 1; i <= kGenerators; ++i) {
        generators["Generator_" + std::to_string(i)] = engine::Json{{"Manager", false}, {"Accountant", false}, {"Level", 0}};
    }
    home["Generators"] = std::move(generators);
    engine::Json root = engine::Json::object();
    root[names.mainsceneName] = std::move(home);
    return root;
}

std::string DateSaveText(engine::SystemTime local, const engine::Culture& culture) {
    const auto seconds = std::chrono::floor<std::chrono::seconds>(local.time_since_epoch()).count();
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    // `local` is already shifted to local time, so the UTC conversion splits it into fields
    // without applying a time zone again.
    gmtime_r(&t, &parts);
    // Hours 0 and 12 both give 12, and 15 gives 3.
    const int hour12 = parts.tm_hour % 12 == 0 ? 12 : parts.tm_hour % 12;
    // German has no AM/PM designator; the rest of the game's cultures write the English one.
    const bool designator = culture.name.rfind("de", 0) != 0;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d%s%s", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, hour12,
                  parts.tm_min, parts.tm_sec, designator ? " " : "", designator ? (parts.tm_hour < 12 ? "AM" : "PM") : "");
    return text;
}

NodeValue ReadNode(const std::optional<std::string>& json) {
    NodeValue node;
    if (!json) return node;
    auto parsed = engine::ParseJson(*json, "cloud record");
    if (!parsed || !parsed.value().is_object()) return node;
    // This lookup must come before the move below, which empties the parsed value. An object
    // without "UserId" is still kept in `record`, with hasRecord false.
    node.hasRecord = Member(parsed.value(), "UserId") != nullptr;
    node.record = std::move(parsed).value();
    return node;
}

Staged Stage(const engine::Json& mirror, const engine::Json& cloud, const CloudRecordNames& names, const engine::Culture& culture) {
    Staged staged;
    // Without a usable mirror the overlay starts from a fresh record, so the home world exists
    // even if the cloud has none.
    staged.record = mirror.is_object() ? mirror : Creation(names);
    engine::Json& out = staged.record;
    // The amount is stored as a JSON number even if the cloud held a text; ReadAmount accepts
    // both.
    if (auto chips = ReadAmount(Member(cloud, names.Currency_3), culture)) out[names.Currency_3] = *chips;
    for (const char* name : {"OpenResort", "OpenOldSchool"}) {
        if (const engine::Json* value = Member(cloud, name); value && value->is_string()) out[name] = *value;
    }
    if (const engine::Json* home = Member(cloud, names.mainsceneName); home && home->is_object()) {
        // The cloud's home world replaces the mirror's as a whole, so members found only in the
        // mirror's are dropped.
        out[names.mainsceneName] = *home;
        staged.homeFromCloud = true;
    }
    if (const engine::Json* tutorial = Member(cloud, "TutorialTrigger"); tutorial && tutorial->is_object())
        out["TutorialTrigger"] = *tutorial;
    // Unlike the members above, this one is copied whatever its JSON type.
    if (const engine::Json* boost = Member(cloud, "ActiveBoostData")) out["ActiveBoostData"] = *boost;
    return staged;
}

double Chips(const engine::Json& record, const CloudRecordNames& names, const engine::Culture& culture) {
    return ReadAmount(Member(record, names.Currency_3), culture).value_or(0.0);
}

double Cash(const engine::Json& record, const CloudRecordNames& names, const engine::Culture& culture) {
    const engine::Json* home = Member(record, names.mainsceneName);
    return home ? ReadAmount(Member(*home, "UserCash"), culture).value_or(0.0) : 0.0;
}

}  // namespace game::cloud_record
