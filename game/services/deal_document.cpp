/*
 * Turns the text of a weekend-deal document into a DealDocument, or into a failed status that
 * names the first field found wrong. Parse reads the version, then the "DayToShow" flags, then the
 * deal of each weekday. The flags must come before the deals, because a missing deal is an error
 * just for a day whose flag reads "true". Helpers return a status that is passed straight up, so a
 * half-read document does not reach the caller.
 */
#include "game/services/deal_document.h"

#include <cmath>

#include "engine/device/culture.h"
#include "engine/net/json.h"
#include "game/common/local_date.h"

namespace game {
namespace {

using engine::Json;

engine::Status Fail(const std::string& field, const std::string& problem) {
    return engine::Status::Fail("weekend deal: field \"" + field + "\" " + problem);
}

// Changes the letters A to Z alone and asks no locale, so "TRUE" becomes the "true" that Enabled
// compares with on every device.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// A JSON number as it is, or a numeric text read in the invariant culture, never the device's:
// "2.5" is two and a half on every device.
bool Number(const Json& value, double& out) {
    if (value.is_number()) {
        out = value.get<double>();
        return true;
    }
    if (value.is_string()) {
        const auto parsed = engine::ParseNumber(value.get<std::string>(), engine::Culture::Invariant());
        if (!parsed) return false;
        out = *parsed;
        return true;
    }
    return false;
}

// The key finds the member, while the field is the longer path used in messages. On failure the
// output keeps its old value; an empty text is accepted.
engine::Status Text(const Json& object, const std::string& key, const std::string& field, std::string& out) {
    if (!object.contains(key)) return Fail(field, "is missing");
    const Json& value = object.at(key);
    if (!value.is_string()) return Fail(field, "must be a text");
    out = value.get<std::string>();
    return engine::Status::Ok();
}

// Fills the day in place and stops at the first bad member, so after a failure it may be partly
// filled. Parse then returns without storing it.
engine::Status ReadDay(const Json& object, const std::string& name, DealDocument::Day& day) {
    if (!object.is_object()) return Fail(name, "must be an object");
    for (size_t k = 1; k <= 4; ++k) {
        // Member names count from 1 and slots from 0: "digitalGood3", "digitalGoodsAmount3" and
        // "digitalGood3_Icon" all go to slots[2].
        DealDocument::Slot& slot = day.slots[k - 1];
        const std::string good = "digitalGood" + std::to_string(k);
        if (engine::Status s = Text(object, good, name + "." + good, slot.name); !s) return s;
        const std::string amountKey = "digitalGoodsAmount" + std::to_string(k);
        if (!object.contains(amountKey)) return Fail(name + "." + amountKey, "is missing");
        if (!Number(object.at(amountKey), slot.amount)) return Fail(name + "." + amountKey, "must be a number");
        // The finite test is needed beside the range test, since NaN is not less than 0 and would
        // pass that alone.
        if (!std::isfinite(slot.amount) || slot.amount < 0.0) return Fail(name + "." + amountKey, "must be a finite number, 0 or more");
        const std::string icon = good + "_Icon";
        if (engine::Status s = Text(object, icon, name + "." + icon, slot.iconUrl); !s) return s;
        if (!DealDocument::IsAllowedAddress(slot.iconUrl)) return Fail(name + "." + icon, "must be an http, https or file: address");
    }
    if (!object.contains("Time")) return Fail(name + ".Time", "is missing");
    double time = 0.0;
    if (!Number(object.at("Time"), time)) return Fail(name + ".Time", "must be a number");
    // The upper bound lies below the largest float, about 3.4e38, so the narrowing below cannot
    // overflow.
    if (!std::isfinite(time) || time <= 0.0 || time > 3.0e38) return Fail(name + ".Time", "must be a finite number above 0");
    day.time = static_cast<float>(time);
    return Text(object, "Iap_id", name + ".Iap_id", day.iapId);
}

}  // namespace

bool DealDocument::IsValidVersion(std::string_view version) {
    // "." and ".." consist of permitted characters, so the loop below would let them through.
    if (version.empty() || version.size() > 64 || version == "." || version == "..") return false;
    for (char c : version) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool DealDocument::IsAllowedAddress(std::string_view url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 || url.rfind("file:", 0) == 0;
}

engine::Result<DealDocument> DealDocument::Parse(std::string_view text) {
    // The last argument turns exceptions off: malformed text yields a discarded value, tested
    // next.
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) return Fail("(document)", "is not JSON");
    if (!root.is_object()) return Fail("(document)", "must be an object");
    DealDocument out;
    if (!root.contains("Version_")) return Fail("Version_", "is missing");
    const Json& version = root.at("Version_");
    if (version.is_string()) {
        out.version = version.get<std::string>();
    } else if (version.is_number_integer()) {
        out.version = version.dump();
    } else if (version.is_number()) {
        // The invariant culture writes the fraction with '.', which IsValidVersion admits; a
        // decimal comma would be refused.
        out.version = engine::FormatNumber(version.get<double>(), "R", engine::Culture::Invariant());
    } else {
        return Fail("Version_", "must be a text or a number");
    }
    if (!IsValidVersion(out.version)) return Fail("Version_", "must be 1 to 64 letters, digits, '.', '_' or '-'");

    if (!root.contains("DayToShow")) return Fail("DayToShow", "is missing");
    const Json& show = root.at("DayToShow");
    if (!show.is_object()) return Fail("DayToShow", "must be an object");
    for (std::string_view dayName : kDayNamesFromMonday) {
        const std::string day(dayName);
        if (!show.contains(day)) continue;
        const Json& flag = show.at(day);
        // Both forms end as lower-case text, so true and "True" each enable the day. Another text,
        // such as "yes", is kept but enables nothing.
        if (flag.is_boolean()) out.dayToShow[day] = flag.get<bool>() ? "true" : "false";
        else if (flag.is_string()) out.dayToShow[day] = Lower(flag.get<std::string>());
        else return Fail("DayToShow." + day, "must be true, false or a text");
    }
    for (std::string_view dayName : kDayNamesFromMonday) {
        const std::string day(dayName);
        if (!root.contains(day)) {
            // A deal that is present is checked even when its day is off, so an error in it still
            // refuses the document.
            if (out.Enabled(day)) return Fail(day, "is missing for a day that shows a deal");
            continue;
        }
        Day deal;
        if (engine::Status s = ReadDay(root.at(day), day, deal); !s) return s;
        out.days[day] = std::move(deal);
    }
    return out;
}

bool DealDocument::Enabled(const std::string& day) const {
    const auto it = dayToShow.find(day);
    return it != dayToShow.end() && it->second == "true";
}

const DealDocument::Day* DealDocument::DayDeal(const std::string& day) const {
    const auto it = days.find(day);
    // The pointer leads into this document's own map and must not outlive it.
    return it == days.end() ? nullptr : &it->second;
}

}  // namespace game
