#pragma once
#include <string>

#include "engine/core/component.h"

namespace game {

// The button to another of the studio's games: hidden for good when that game is installed,
// otherwise a tap opens its page in the platform's store.
class CrossPromoScript : public engine::Component {
public:
    static constexpr const char* kDefaultBundleId = "com.sabelton.idlecasinoboss";
    static constexpr const char* kDefaultStoreBase = "https://play.google.com";

    // The promoted game's application id (reverse-domain); the scene may set another.
    std::string BundleIdString = kDefaultBundleId;
    // The store's web address, without a trailing "/"; the page's path and query follow it.
    std::string storeBase = kDefaultStoreBase;
    // Whether the game was found installed when the button started.
    bool HasCrosspromo = false;

    void OnGotoApp();
    // False on any failure of the query (logged as "exception" and its message).
    bool IsAppInstalled(const std::string& bundleID);
    std::string StorePage() const;

protected:
    void Start() override;
};

}  // namespace game
