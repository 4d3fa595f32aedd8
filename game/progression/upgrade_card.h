#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/color.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

// One copy of an upgrade shop's card, its parts found once by their names: the icon at
// "Icon/Icon", the effect and price texts at "Black/Text01" and "Black/Text02", and the buy
// button "BuyBtn" with its image. A missing part is left empty and skipped.
struct UpgradeCard {
    engine::Handle<engine::SceneObject> object;
    engine::Handle<engine::Image> icon;
    engine::Handle<engine::Text> effect, price;
    engine::Handle<engine::Image> buyImage;
    engine::Handle<engine::Button> buyButton;

    static UpgradeCard Resolve(const engine::Handle<engine::SceneObject>& card);
    static std::vector<UpgradeCard> ResolveAll(const std::vector<engine::Handle<engine::SceneObject>>& cards);

    void SetShown(bool shown) const;
    void SetIcon(const std::string& sprite) const;
    void SetTexts(const std::string& effectText, const std::string& priceText) const;
    void SetBuyColour(const engine::Color& colour) const;
    // Whether the buy image shows this colour (false without an image).
    bool BuyColourIs(const engine::Color& colour) const;
    // Replaces every click listener of the buy button by `onClick` (none when empty).
    void Bind(std::function<void()> onClick) const;
};

}  // namespace game
