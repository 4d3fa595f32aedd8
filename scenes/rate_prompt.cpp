/*
 * Builds the main scene's rating prompt and its thank-you popup, one pair for landscape and one
 * for portrait, and wires both pairs to a single rating component. The short entry point reads the
 * table and hands it to the full one; a table that can't be read is logged and nothing is built.
 * The full one fills the component's public fields with handles, then gives the main screen and
 * the offline earnings the same callback, through which they ask whether a prompt is due. Cards,
 * main screen and boost are looked up once while building, so they must exist by then.
 */
#include "scenes/rate_prompt.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/device/device.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/common/object_paths.h"
#include "game/common/scene_names.h"
#include "game/economy/game_manager.h"
#include "game/economy/generator_script.h"
#include "game/economy/money_manager.h"
#include "game/economy/time_manager.h"
#include "game/services/rate_review_script.h"
#include "scenes/screen_frame.h"
#include "scenes/ui_kit/labelled_button.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/popup.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
using engine::Vec2;

// Over the offline offer and the other offers; below the shop's confirmations and the loading overlay.
constexpr int kPopupSortOrder = 44;
constexpr engine::Color kSecondaryFace = engine::Color::FromBytes(110, 96, 140);

// The text starts empty: the rating component gets a handle to the line and can write it later.
// Wrapping keeps a long message inside the given box.
engine::Text& Line(engine::SceneObject& parent, const std::string& name, Vec2 size, float font) {
    engine::Text& line = kit::MakeText(parent, name, "", size, font);
    line.SetWrap(engine::TextWrap::Wrap);
    return line;
}

// The component binds the buttons' answers itself when it is enabled.
game::RateReviewScript::RatePopup BuildPrompt(const ScreenCopy& copy) {
    const bool portrait = copy.portrait;
    const Vec2 size = portrait ? Vec2{620.0f, 620.0f} : Vec2{760.0f, 500.0f};
    const float font = portrait ? 30.0f : 26.0f;
    // The body keeps 30 units free on either side: the portrait window of 620 leaves 560 for its
    // content, the landscape one of 760 leaves 700.
    const float width = size.x - 60.0f;
    kit::Popup popup = kit::MakePopup(copy.panel, "RatePopup", "Enjoying the game, Boss?", size);
    popup.close.object.SetActive(false);  // answered with "Rate now" or "Later"
    kit::MakeText(popup.body, "Icon", "\u2B50\u2B50\u2B50\u2B50\u2B50", {width, font * 2.4f}, font * 1.8f);
    engine::Text& message = Line(popup.body, "Message", {width, font * 2.8f}, font);
    engine::Text& reward = Line(popup.body, "RewardText", {width, font * 1.6f}, font * 1.1f);
    reward.SetBold(true);
    engine::SceneObject& buttons = kit::MakeRow(popup.body, "Buttons", {width, 80.0f}, kit::LayoutOptions{24.0f});
    kit::LabelledButton no = kit::MakeLabelledButton(buttons, "NoBtn", "Later", {220.0f, 76.0f}, kSecondaryFace);
    // With the close button hidden, "Later" takes over as the popup's cancelling button.
    no.button.SetCancels(true);
    kit::LabelledButton yes = kit::MakeLabelledButton(buttons, "YesBtn", "Rate now", {220.0f, 76.0f}, kit::palette::BarFill);
    // The fields are filled by position, with yes before no although "Later" was made first to
    // stand first in the row. Both handles have the same type, so swapping them would still
    // compile and reverse the answers.
    return {popup.object.GetHandle(), message.GetHandle<engine::Text>(), yes.button.GetHandle<engine::Button>(),
            no.button.GetHandle<engine::Button>(), reward.GetHandle<engine::Text>()};
}

// Built like the prompt but with one answer: "OK" both confirms and cancels, since the close
// button is hidden here too.
game::RateReviewScript::ThanksPopup BuildThanks(const ScreenCopy& copy) {
    const bool portrait = copy.portrait;
    const Vec2 size = portrait ? Vec2{620.0f, 520.0f} : Vec2{760.0f, 420.0f};
    const float font = portrait ? 30.0f : 26.0f;
    const float width = size.x - 60.0f;
    kit::Popup popup = kit::MakePopup(copy.panel, "ThanksPopup", "Thank you, Boss!", size);
    popup.close.object.SetActive(false);
    kit::MakeText(popup.body, "Icon", "\u23F3", {font * 2.6f, font * 2.6f}, font * 2.0f);
    engine::Text& message = Line(popup.body, "Message", {width, font * 4.0f}, font);
    kit::LabelledButton yes = kit::MakeLabelledButton(popup.body, "YesBtn", "OK", {220.0f, 76.0f}, kit::palette::BarFill);
    yes.button.SetCancels(true);
    return {popup.object.GetHandle(), message.GetHandle<engine::Text>(), yes.button.GetHandle<engine::Button>()};
}

}  // namespace

void BuildRatePrompt(engine::Scene& scene, const WorldParts& parts, const LinkSettings& links) {
    engine::Result<RatePromptTable> table = RatePromptTable::Read(RewardTableFile("rate_prompt.json"));
    if (!table) {
        engine::Log::Error("rate prompt left out: " + table.message());
        return;
    }
    BuildRatePrompt(scene, parts, links, *table);
}

void BuildRatePrompt(engine::Scene& scene, const WorldParts& parts, const LinkSettings& links, const RatePromptTable& table) {
    // Checked before anything is created, so another world gets neither an empty root object nor a
    // component.
    if (scene.name() != game::scene_names::MainScene) return;
    const ScreenFrame frame = MakeScreenFrame(scene, std::string(game::object_paths::RateReviewHandler), "RatePanel", kPopupSortOrder);
    auto& rate = frame.root.AddComponent<game::RateReviewScript>();
    // The callback below keeps this handle instead of a reference, so a call arriving after the
    // component is gone does nothing.
    const auto handle = rate.GetHandle<game::RateReviewScript>();
    rate.timeShowup = table.firstWait;
    rate.moneyManager = parts.wallet.GetHandle<game::MoneyManager>();
    // The store address is the configured link with the app's package identifier appended. An
    // empty setting leaves the component's own value in place instead of turning it into a bare
    // identifier.
    if (!links.GplayRateMeLink.empty())
        rate.GplayRateMeLink = links.GplayRateMeLink + scene.GetEngine().GetDevice().app().packageIdentifier;
    // Looks at the direct children of the landscape list and skips those without a
    // GeneratorScript. If the list isn't in the scene, no cards are added and the prompt is still
    // built.
    if (engine::SceneObject* cards = scene.Find(game::object_paths::GeneratorsLandScape)) {
        for (const auto& child : cards->children()) {
            if (auto* card = child->GetComponent<game::GeneratorScript>())
                rate.generatorsObj.push_back(card->GetHandle<game::GeneratorScript>());
        }
    }
    // Landscape goes first, so index 0 is landscape and index 1 is portrait in both lists. The two
    // pushes keep a prompt and its thank-you popup at the same index.
    for (const ScreenCopy* copy : {&frame.landscape, &frame.portrait}) {
        copy->panel.SetActive(true);  // a holder; each popup has its own shown flag
        rate.rateReviewObj.push_back(BuildPrompt(*copy));
        rate.rateReviewObjReward.push_back(BuildThanks(*copy));
    }

    const auto check = [handle] {
        if (game::RateReviewScript* r = handle.Get()) r->OnCheckIfHasRateReview();
    };
    // The hook is a plain assignment that replaces an earlier one. A missing main screen object or
    // component is passed over silently.
    engine::SceneObject* main = scene.Find(game::object_paths::GameManager);
    if (auto* gm = main ? main->GetComponent<game::GameManager>() : nullptr) gm->OnCheckIfHasRateReview = check;
    if (parts.boost) parts.boost->OnCheckIfHasRateReview = check;
}

}  // namespace scenes
