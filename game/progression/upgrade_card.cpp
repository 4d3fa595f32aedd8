/*
 * Finds the parts of an upgrade card once and keeps handles to them, so that later updates need no
 * search by name. Resolve fills the handles, and the setters act through them, passing over a part
 * that is missing. The setters are const because they change the scene's objects and not the
 * card's own handles.
 */
#include "game/progression/upgrade_card.h"

#include "game/common/ui_handles.h"

namespace game {
namespace {

// Gives an empty handle both when no child has the path and when the child lacks the component, so
// callers need only one test.
template <class T>
engine::Handle<T> PartAt(const engine::SceneObject& card, std::string_view path) {
    const engine::SceneObject* part = card.Find(path);
    const T* component = part ? part->GetComponent<T>() : nullptr;
    return component ? component->template GetHandle<T>() : engine::Handle<T>();
}

}  // namespace

UpgradeCard UpgradeCard::Resolve(const engine::Handle<engine::SceneObject>& handle) {
    UpgradeCard card;
    card.object = handle;
    const engine::SceneObject* object = handle.Get();
    // Without its object the card keeps all its part handles empty, and calls on it change
    // nothing.
    if (!object) return card;
    card.icon = PartAt<engine::Image>(*object, "Icon/Icon");
    card.effect = PartAt<engine::Text>(*object, "Black/Text01");
    card.price = PartAt<engine::Text>(*object, "Black/Text02");
    card.buyImage = PartAt<engine::Image>(*object, "BuyBtn");
    card.buyButton = PartAt<engine::Button>(*object, "BuyBtn");
    return card;
}

std::vector<UpgradeCard> UpgradeCard::ResolveAll(const std::vector<engine::Handle<engine::SceneObject>>& cards) {
    std::vector<UpgradeCard> out;
    out.reserve(cards.size());
    // A missing object still adds an empty card, so card i stays at the index of its catalogue
    // row.
    for (const auto& card : cards) out.push_back(Resolve(card));
    return out;
}

void UpgradeCard::SetShown(bool shown) const { SetActive(object, shown); }

void UpgradeCard::SetIcon(const std::string& sprite) const {
    if (engine::Image* image = icon.Get()) image->SetSprite(sprite);
}

void UpgradeCard::SetTexts(const std::string& effectText, const std::string& priceText) const {
    SetText(effect, effectText);
    SetText(price, priceText);
}

void UpgradeCard::SetBuyColour(const engine::Color& colour) const { SetColor(buyImage, colour); }

bool UpgradeCard::BuyColourIs(const engine::Color& colour) const {
    const engine::Image* image = buyImage.Get();
    return image && image->color() == colour;
}

void UpgradeCard::Bind(std::function<void()> onClick) const {
    engine::Button* button = buyButton.Get();
    if (!button) return;
    button->onClick().RemoveAllListeners();
    // An empty function is not added, since calling one on a click would throw; the button is then
    // left without listeners.
    if (onClick) button->onClick().AddListener(std::move(onClick));
}

}  // namespace game
