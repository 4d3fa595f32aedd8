#pragma once
#include <optional>
#include <string_view>

#include "engine/platform/store.h"

namespace engine {

// How the next purchase ends: approved, cancelled by the player, declined, or held unanswered
// until Release (a store that answers late).
enum class StoreOutcome { Approve, Cancel, Fail, Hold };
// "approve", "cancel", "fail", "hold" (the words of the script's `store` command).
std::optional<StoreOutcome> ParseStoreOutcome(std::string_view word);

// The store for tests and script mode: every purchase approved unless scripted otherwise.
class ScriptedStore : public Store {
public:
    // The outcome of the next purchase only; later ones return to the default.
    void SetNextOutcome(StoreOutcome outcome) { m_next = outcome; }
    void SetDefaultOutcome(StoreOutcome outcome) { m_default = outcome; }
    // The store service cannot be reached: the next initialisation fails.
    void SetUnavailable(bool unavailable) { m_unavailable = unavailable; }
    // Approves the held purchase; false when none is held.
    bool Release();

    int purchaseCount() const { return m_purchases; }
    bool holding() const { return m_holding; }

protected:
    void Decide(const Product& product) override;
    bool Unavailable() const override { return m_unavailable; }

private:
    std::optional<StoreOutcome> m_next;
    StoreOutcome m_default = StoreOutcome::Approve;
    int m_purchases = 0;
    bool m_holding = false;
    bool m_unavailable = false;
};

}  // namespace engine
