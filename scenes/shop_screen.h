#pragma once
#include "engine/core/scene.h"
#include "scenes/store_products.h"

namespace scenes {

// The shop screen ("ShopScreen", panels "ShopPanel" and "ShopPanelPort"): the diamond balance,
// the managed income per minute, the diamond packs with their local prices, three time warps,
// a permanent x2 and an ad-boost x2 for diamonds, and the special offer's entry; its
// confirmation and not-enough-diamonds popups ("ShopPopups"); and `ShopManager` on
// "Managers/ShopManager". Needs the wallet and the cards built first, and the main screen after
// it (which places the panels as screen 14).
void BuildShopScreen(engine::Scene& scene);
void BuildShopScreen(engine::Scene& scene, const StoreProducts& products);

}  // namespace scenes
