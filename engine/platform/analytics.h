#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/net/json.h"

namespace engine {

// A parameter of an analytics event: a name and a text or a number.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double> value;
    bool operator==(const AnalyticsParameter&) const = default;
};
using AnalyticsParameters = std::vector<AnalyticsParameter>;

// The hosted services' analytics. Its readiness is the hosted services' own check
// (HostedServices::CheckAndFixDependencies): one provider, one check.
class IAnalytics {
public:
    // The service's standard name of the add-payment-info event.
    static constexpr const char* kEventAddPaymentInfo = "add_payment_info";

    virtual ~IAnalytics() = default;
    virtual void LogEvent(const std::string& name, AnalyticsParameters parameters) = 0;
};

// The engine's own analytics.
class IEngineAnalytics {
public:
    virtual ~IEngineAnalytics() = default;
    // An event without parameters.
    virtual void CustomEvent(const std::string& name) = 0;
    // A store purchase: "transaction" with productId, price and currency.
    virtual void Transaction(const std::string& productId, double price, const std::string& currency) = 0;
};

enum class AnalyticsService { Hosted, Engine };
const char* AnalyticsServiceName(AnalyticsService service);  // "hosted", "engine"

struct AnalyticsEvent {
    AnalyticsService service = AnalyticsService::Hosted;
    std::string name;
    AnalyticsParameters parameters;
    bool operator==(const AnalyticsEvent&) const = default;
};

// {"service": .., "event": .., "params": [[name, value], ...]}; `at` (ISO UTC) goes first when
// given. Texts that are not UTF-8 are written with replacement characters.
Json AnalyticsJson(const AnalyticsEvent& event, std::string_view at = {});
std::string AnalyticsLine(const AnalyticsEvent& event, std::string_view at = {});

// Both analytics services of the machine, as the platform owns them.
class AnalyticsServices : public IAnalytics, public IEngineAnalytics {
public:
    void LogEvent(const std::string& name, AnalyticsParameters parameters) final;
    void CustomEvent(const std::string& name) final;
    void Transaction(const std::string& productId, double price, const std::string& currency) final;

    // Once a frame, on the main thread.
    virtual void Poll() {}
    // At quit: nothing recorded may be left behind.
    virtual void Flush() {}

protected:
    virtual void Record(AnalyticsEvent event) = 0;
};

}  // namespace engine
