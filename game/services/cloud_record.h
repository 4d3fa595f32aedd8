#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/clock.h"
#include "engine/device/culture.h"
#include "engine/net/json.h"

namespace game {

// The names the cloud record's members are built from; the scene may set others.
struct CloudRecordNames {
    std::string mainsceneName = "CryptoMainScene";
    std::string Currency_2 = "Programmers";
    std::string Currency_3 = "Gold";
};

// The cloud record: a JSON copy of the home world's progress, written by this device and read
// back from the hosted database, where any device (or anyone) may have written it, so every read
// is defensive. Amounts are texts of 15 significant digits written culture-invariant; reading
// tries the invariant form, then the device culture's (records written by older builds), and
// takes a text that is not a finite number as absent.
namespace cloud_record {

inline constexpr const char* kMirrorFile = "GameData_Zedorav.json";
inline constexpr const char* kStagedFile = "FirebaseGameData_Zedorav.json";
inline constexpr const char* kPlatform = "android";

std::string AmountText(double value);
std::optional<double> ReadAmount(const engine::Json* member, const engine::Culture& culture);
// The member of `object` named `name`, or null (also when `object` is not an object).
const engine::Json* Member(const engine::Json& object, std::string_view name);

// The record a new mirror starts from: the home world with every amount "0".
engine::Json Creation(const CloudRecordNames& names);
// "yyyy-MM-dd hh:mm:ss tt", the culture's AM/PM designator.
std::string DateSaveText(engine::SystemTime local, const engine::Culture& culture);

// A value of the player's node: a record when it is an object with a "UserId" member.
struct NodeValue {
    bool hasRecord = false;
    engine::Json record;
};
NodeValue ReadNode(const std::optional<std::string>& json);

// The staged copy: `mirror` with the cloud record's premium amount, "OpenResort",
// "OpenOldSchool", home-world object, "TutorialTrigger" and "ActiveBoostData" where it has them.
// `homeFromCloud` says whether the home world came from the cloud.
struct Staged {
    engine::Json record;
    bool homeFromCloud = false;
};
Staged Stage(const engine::Json& mirror, const engine::Json& cloud, const CloudRecordNames& names, const engine::Culture& culture);

// The premium amount and the home world's cash of a record; 0 when absent or unreadable.
double Chips(const engine::Json& record, const CloudRecordNames& names, const engine::Culture& culture);
double Cash(const engine::Json& record, const CloudRecordNames& names, const engine::Culture& culture);

}  // namespace cloud_record
}  // namespace game
