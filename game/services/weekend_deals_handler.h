#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/net/http.h"
#include "game/services/deal_document.h"

namespace game {

// The weekend deal: downloads and caches the deal document and its four icons, decides whether
// a deal runs today, keeps its countdown across scenes and restarts, and grants the goods when
// the store reports the purchase. One persistent instance on "WeekendDealsHandler"; a later
// copy removes its own object.
class WeekendDealsHandler : public engine::Component, public engine::UpdatesEachFrame {
public:
    static constexpr const char* kCacheFile = "/TVQDealsJson.json";
    static constexpr const char* kDefaultUrl = "file:deals/weekend_deal.json";
    static constexpr const char* kAddressName = "weekendDeal";  // its entry in the platform's document addresses

    std::string url;
    int32_t ScriptversionNum = 0;
    std::string dayToday;
    std::string EventInput;
    bool networkState = false;
    std::string JsonString;
    std::optional<DealDocument> checkjsondata;
    std::string JsonVersion;
    std::array<std::string, 4> DealsNames;
    std::array<double, 4> DealsAmounts{};
    // Each slot's picture: a file in the data folder, empty when it has none.
    std::array<std::string, 4> IconScript;
    float timerWeekend = 0.0f;
    std::string bundleId;
    bool StartTime = false;
    bool hasData = false;

    // Starts the check; while one runs, another request waits for it rather than racing it.
    void OnStartWeekendDeal();
    void OnSuccessBuyDeals();
    // The icon file of a slot (1 to 4) for a version.
    static std::string IconFile(int slot, const std::string& version);
    bool checking() const { return m_checking; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    struct Fetch {
        bool done = false;
        bool ok = false;
        std::string body;
        std::string error;
    };
    std::shared_ptr<Fetch> Get(const std::string& address, size_t maxBytes);
    engine::Routine ConnectivityLoop();
    engine::Routine DocumentCheck();
    engine::Routine Icons();
    engine::Routine EndAfterPurchase();
    void LoadDeal();
    void EndDeal();
    void OnCalculateTime();
    void SaveLeaving();
    void DropRunningDeal(const std::string& why);
    class WeekendDeals* Popup() const;

    bool m_checking = false;
    bool m_primary = false;
};

}  // namespace game
