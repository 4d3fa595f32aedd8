/*
 * Turns calls on the two analytics interfaces into one kind of event and hands it to Record, which
 * a derived class supplies. The service tag tells afterwards which interface a call came through,
 * and the JSON functions write such an event as an object or a single line.
 */
#include "engine/platform/analytics.h"

namespace engine {

const char* AnalyticsServiceName(AnalyticsService service) { return service == AnalyticsService::Engine ? "engine" : "hosted"; }

Json AnalyticsJson(const AnalyticsEvent& event, std::string_view at) {
    Json line = Json::object();
    if (!at.empty()) line["at"] = std::string(at);
    line["service"] = AnalyticsServiceName(event.service);
    line["event"] = event.name;
    // Pairs in a list keep the order given and any repeated names, which an object's keys could
    // not.
    Json params = Json::array();
    for (const AnalyticsParameter& p : event.parameters) {
        if (const auto* text = std::get_if<std::string>(&p.value)) params.push_back(Json::array({p.name, *text}));
        else params.push_back(Json::array({p.name, std::get<double>(p.value)}));
    }
    line["params"] = std::move(params);
    return line;
}

// An indent of -1 keeps it on one line; line breaks within texts are escaped.
std::string AnalyticsLine(const AnalyticsEvent& event, std::string_view at) {
    // A non-finite number has no JSON form: nlohmann writes null, which still parses.
    return AnalyticsJson(event, at).dump(-1, ' ', false, Json::error_handler_t::replace);
}

void AnalyticsServices::LogEvent(const std::string& name, AnalyticsParameters parameters) {
    Record({AnalyticsService::Hosted, name, std::move(parameters)});
}

void AnalyticsServices::CustomEvent(const std::string& name) { Record({AnalyticsService::Engine, name, {}}); }

void AnalyticsServices::Transaction(const std::string& productId, double price, const std::string& currency) {
    Record({AnalyticsService::Engine, "transaction", {{"productId", productId}, {"price", price}, {"currency", currency}}});
}

}  // namespace engine
