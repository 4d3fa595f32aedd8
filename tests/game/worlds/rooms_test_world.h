/*
 * Builds the scene shared by tests of the rooms and of the launch videos. BuildRoomsWorld creates
 * a wallet and the ad manager first, then one object that carries both the rooms component and the
 * launch videos, and hands each the objects it writes to. MakeCopy supplies the rooms' popup
 * twice, once per orientation. Tests find the parts by path, so the object names used here are
 * part of the contract.
 */
#pragma once
#include <string>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/money_manager.h"
#include "game/services/ad_manager_script.h"
#include "game/services/launch_time_manager.h"
#include "game/worlds/business_manager_script_new.h"

namespace game_test {
using namespace game;

// Home's authored rooms in these tests.
inline constexpr double kVegasPrice = 1000.0;
inline constexpr double kChicagoPrice = 5000.0;
// Countdowns in seconds: 21,600 for the first room and 86,400 for the second.
inline constexpr float kVegasSeconds = 6.0f * 3600.0f;
inline constexpr float kChicagoSeconds = 24.0f * 3600.0f;

// "BusinessManager/<copy>/..." with every part the rooms component writes, as plain objects.
inline BusinessManagerScriptNew::PopupCopy MakeCopy(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& root = parent.AddChild(name);
    // Returns the component and not a handle, so that the caller can hang a label or an image on
    // the same object.
    const auto button = [](engine::SceneObject& at, const std::string& n) -> engine::Button& {
        return at.AddChild(n).AddComponent<engine::Button>();
    };
    const auto text = [](engine::SceneObject& at, const std::string& n) {
        return at.AddChild(n).AddComponent<engine::Text>().GetHandle<engine::Text>();
    };
    // Holds handles only; the objects themselves belong to the scene, so returning the struct by
    // value is cheap and leaves them in place.
    BusinessManagerScriptNew::PopupCopy c;
    engine::Button& business = button(root, "BusinessTab");
    c.businessTab = business.GetHandle<engine::Button>();
    // The image sits on the tab's own object, beside its button, so both handles lead to one
    // object.
    c.businessTabImage = business.gameObject().AddComponent<engine::Image>().GetHandle<engine::Image>();
    engine::Button& events = button(root, "EventsTab");
    c.eventsTab = events.GetHandle<engine::Button>();
    c.eventsTabImage = events.gameObject().AddComponent<engine::Image>().GetHandle<engine::Image>();
    engine::SceneObject& rooms = root.AddChild("Rooms");
    c.businessPanel = rooms.GetHandle();
    c.EvenPanel = root.AddChild("Events").GetHandle();
    // Fills as many cards as the component has slots for, even though only two rooms are given a
    // price, so no slot is left with an empty handle.
    for (size_t q = 0; q < BusinessManagerScriptNew::kCards; ++q) {
        engine::SceneObject& card = rooms.AddChild("Room" + std::to_string(q));
        auto& r = c.rooms[q];
        r.root = card.GetHandle();
        r.goBtn = button(card, "GoBtn").GetHandle<engine::Button>();
        engine::Button& unlock = button(card, "UnlockBtn");
        r.unlockBtn = unlock.GetHandle<engine::Button>();
        // Placed under the unlock button, while the card's general label hangs on the card itself.
        r.unlockLabel = text(unlock.gameObject(), "Text");
        r.label = text(card, "Label");
        r.notAvailable = card.AddChild("NotAvailable").GetHandle();
    }
    // A child of the rooms panel, so it disappears with that panel when the events tab is open;
    // the close button below belongs to the root and stays.
    engine::Button& watch = button(rooms, "WatchBtn");
    c.watchBtn = watch.GetHandle<engine::Button>();
    c.watchLabel = text(watch.gameObject(), "Text");
    c.closeBtn = button(root, "CloseBtn").GetHandle<engine::Button>();
    return c;
}

// A world with a wallet, the rewarded videos' entry and the rooms with the launch videos beside them.
inline void BuildRoomsWorld(engine::Scene& scene, const std::string& world) {
    engine::SceneObject& managers = scene.CreateObject("Managers");
    auto& wallet = managers.AddChild("MoneyManager").AddComponent<MoneyManager>();
    // The same builder serves different worlds; the wallet is the only part that is told which one
    // this is.
    wallet.worldName = world;
    auto& ads = managers.AddChild("AdManager").AddComponent<AdManagerScript>();
    engine::SceneObject& object = scene.CreateObject("BusinessManager");
    auto& rooms = object.AddComponent<BusinessManagerScriptNew>();
    rooms.moneyManager = wallet.GetHandle<MoneyManager>();
    rooms.adManager = ads.GetHandle<AdManagerScript>();
    // Position q in both lists describes the same room, so prices and timers have to be added in
    // pairs.
    rooms.roomAmount = {kVegasPrice, kChicagoPrice};
    rooms.roomTimer = {kVegasSeconds, kChicagoSeconds};
    for (const char* name : {"Land", "Port"}) {
        rooms.copies.push_back(MakeCopy(object, name));
        // Must follow MakeCopy, which creates the object looked up here. Entry i of MissionControl
        // is then the root of copies[i].
        rooms.MissionControl.push_back(object.Find(name)->GetHandle());
    }
    // On the same object as the rooms, which places its popups beside the two room copies; their
    // names must therefore differ from Land and Port.
    auto& launch = object.AddComponent<LaunchTimeManager>();
    for (const char* name : {"Launch", "LaunchPort"}) {
        engine::SceneObject& popup = object.AddChild(name);
        popup.AddChild("LookingToLunch").AddChild("MessageText").AddComponent<engine::Text>();
        launch.launchPopup.push_back(popup.GetHandle());
    }
}

}  // namespace game_test
