/*
 * Builds the exploration screen, its popups and its entry button, for the current worlds and for
 * the older ones. Both public builders take the same path: create the root object with its
 * components, copy the table's values in, make a frame, then build a landscape and a portrait Copy
 * and store handles to its parts in the components; last they wire the moving ground. Copies are
 * kept in that order, landscape at 0, and the wiring relies on it. The panel's buttons get no
 * listener here: the script receives the panel's handle, so object names and child order are part
 * of the contract.
 */
#include "scenes/exploration_screen.h"

#include <array>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/tween/animator.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/common/object_paths.h"
#include "game/economy/generator_script.h"
#include "game/shell/ground_script.h"
#include "game/shell/ground_script_parallax.h"
#include "game/worlds/exploration_multiplier_time_handler.h"
#include "game/worlds/exploration_script.h"
#include "game/worlds/exploration_script_new.h"
#include "game/worlds/exploration_tutorial.h"
#include "scenes/screen_frame.h"
#include "scenes/ui_kit/labelled_button.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
using engine::Vec2;
using ScriptHandle = engine::Handle<game::ExplorationScriptNew>;

// Above the numbered screens, below the offline offer.
constexpr int kExplorationSortOrder = 25;
constexpr const char* kTitle = "Viru Zarurudevu";
// Replaces kTitle in the older screen's window after BuildCopy, which writes kTitle for both.
constexpr const char* kOldTitle = "Quenlix Exploration";
// Indexed by reward item in BuildItem: the position here must match items 1 to 3 of BuildBody.
constexpr const char* kIcons[] = {"\U0001F48E", "\U0001F4C8", "\u23F3"};
const std::vector<std::string> kRewardIcons{"\U0001F48E", "\U0001F4C8", "\u23F3"};
constexpr const char* kEntryIcon = "\U0001F9ED";
constexpr const char* kCrew[] = {"\U0001F574", "\U0001F9D4"};
constexpr const char* kCars[] = {"\U0001F697", "\U0001F695"};

constexpr engine::Color kWindow = engine::Color::FromBytes(38, 32, 52);
// Also a switch: BuildHeader compares its colour with this one and then writes the title in black.
constexpr engine::Color kRareHeader = engine::Color::FromBytes(242, 194, 48);
constexpr engine::Color kCommonHeader = engine::Color::FromBytes(52, 120, 160);
constexpr engine::Color kTimeBack = engine::Color::FromBytes(20, 16, 26, 200);
constexpr engine::Color kItemBack = engine::Color::FromBytes(60, 52, 78);
constexpr engine::Color kSky = engine::Color::FromBytes(92, 70, 120);
constexpr engine::Color kFar = engine::Color::FromBytes(62, 48, 86);
constexpr engine::Color kRoad = engine::Color::FromBytes(58, 58, 66);
constexpr engine::Color kKerb = engine::Color::FromBytes(150, 150, 160);
constexpr engine::Color kLane = engine::Color::FromBytes(230, 220, 160);
constexpr engine::Color kBubble = engine::Color::FromBytes(255, 248, 225);
constexpr engine::Color kBubbleText = engine::Color::FromBytes(40, 30, 20);
constexpr engine::Color kOverlay = engine::Color::FromBytes(0, 0, 0, 70);

// The street: three 1000-wide tiles a copy, moving left; two cars; two of the crew.
constexpr float kTileWidth = 1000.0f;
// Offsets of the tiles' centres from the strip's centre. Steps of 1010 leave 10 between tiles of
// 1000; the portrait steps of 1000 put them edge to edge.
constexpr std::array<float, 3> kLandscapeTiles{-1010.0f, 0.0f, 1010.0f};
constexpr std::array<float, 3> kPortraitTiles{-1000.0f, 0.0f, 1000.0f};
constexpr float kRoadSpeed = -300.0f;
constexpr float kCarSpeed = 250.0f;
// The older screen's ground: its tiles overlap by this much, rise at this speed; its grass turns.
constexpr float GroundTileOverlap = game::GroundScript::kOverlap;
constexpr float kGroundSpeed = 120.0f;
constexpr float kGrassSpeed = 90.0f;

// Measures for one orientation. windowAt and contentAt both count from the panel's top left
// corner: the content views are children of the panel, not of the window, so moving windowAt alone
// would leave them behind.
struct Sizes {
    Vec2 window;
    Vec2 windowAt;
    Vec2 content;  // the intro, mission view and list
    Vec2 contentAt;
    float font;
    float headerHeight;
    float streetHeight;
    Vec2 button;
    Vec2 entryAt;
};
// The window spans 100 to 1180 across and 30 to 690 down; the content, 140 to 1140 and 100 to 670,
// keeps 40 clear at the sides and 20 at the bottom, with the title above it.
constexpr Sizes kLandscape{{1080.0f, 660.0f}, {100.0f, 30.0f}, {1000.0f, 570.0f}, {140.0f, 100.0f}, 24.0f, 64.0f, 200.0f,
                           {260.0f, 72.0f},   {1076.0f, 20.0f}};
// Here the window spans 20 to 700 and 50 to 1230, the content 50 to 670 and 130 to 1190: 30 clear
// at the sides, 40 at the bottom.
constexpr Sizes kPortrait{{680.0f, 1180.0f}, {20.0f, 50.0f},  {620.0f, 1060.0f}, {50.0f, 130.0f}, 26.0f, 70.0f, 300.0f,
                          {300.0f, 84.0f},   {636.0f, 108.0f}};

std::function<void()> Call(ScriptHandle script, void (game::ExplorationScriptNew::*action)()) {
    return [script, action] {
        if (game::ExplorationScriptNew* s = script.Get()) (s->*action)();
    };
}

// Places an object by its top left corner, measured from the parent's top left, and returns it so
// that calls can be nested.
engine::SceneObject& At(engine::SceneObject& object, Vec2 position, Vec2 size) {
    kit::RectOf(object).Place({0.0f, 0.0f}, position, size);
    return object;
}

// A text placed like At; it takes no raycasts, so a tap on it reaches what lies beneath.
engine::Text& Label(engine::SceneObject& parent, const std::string& name, const std::string& text, Vec2 position, Vec2 size, float font) {
    engine::Text& t = kit::MakeText(parent, name, text, size, font);
    At(t.gameObject(), position, size);
    t.SetRaycastTarget(false);
    return t;
}

// "Header" with "Title" and "BgTime/Text01".
void BuildHeader(engine::SceneObject& parent, Vec2 size, engine::Color colour, float font, bool stacked) {
    engine::Image& header = kit::MakePanel(parent, "Header", size, colour);
    At(header.gameObject(), {0.0f, 0.0f}, size);
    header.SetRaycastTarget(false);
    // Stacked puts the time under the title, otherwise at the right end. A 1000 by 64 header gives
    // the time 180 by 48 and the title 1000 - 180 - 36 = 784; a stacked 238 by 110 gives 214 by
    // 39.6 and 222 by 55.
    const Vec2 timeSize{stacked ? size.x - 24.0f : 180.0f, stacked ? size.y * 0.36f : size.y - 16.0f};
    const Vec2 titleSize{stacked ? size.x - 16.0f : size.x - timeSize.x - 36.0f, stacked ? size.y * 0.5f : size.y};
    engine::Text& title = Label(header.gameObject(), "Title", "", {stacked ? 8.0f : 16.0f, stacked ? 4.0f : 0.0f}, titleSize, font);
    title.SetBold(true);
    title.SetWrap(engine::TextWrap::Wrap);
    title.SetBestFit(true);
    title.SetColor(colour == kRareHeader ? engine::Color::Black() : engine::Color::White());
    if (!stacked) title.SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    engine::Image& time = kit::MakePanel(header.gameObject(), "BgTime", timeSize, kTimeBack);
    time.SetRaycastTarget(false);
    At(time.gameObject(), stacked ? Vec2{12.0f, size.y - timeSize.y - 8.0f} : Vec2{size.x - timeSize.x - 12.0f, 8.0f}, timeSize);
    engine::Text& countdown = Label(time.gameObject(), "Text01", "00:00:00", {0.0f, 0.0f}, timeSize, font * 0.9f);
    countdown.SetBold(true);
}

// A reward item: "Icon", "Text" (over the icon's place) and "AmountReward" beside it.
void BuildItem(engine::SceneObject& body, const std::string& name, size_t index, Vec2 position, Vec2 size, float font) {
    engine::Image& item = kit::MakePanel(body, name, size, kItemBack);
    item.SetRaycastTarget(false);
    At(item.gameObject(), position, size);
    // The icon is 12 lower than the item but at most 64: an item 86 high would allow 74 and gets
    // 64.
    const float icon = std::min(size.y - 12.0f, 64.0f);
    engine::SceneObject& iconObject = kit::MakeElement(item.gameObject(), "Icon", {icon, icon});
    auto& image = iconObject.AddComponent<engine::Image>(engine::Color::White(), kIcons[index]);
    image.SetRaycastTarget(false);
    At(iconObject, {10.0f, (size.y - icon) / 2.0f}, {icon, icon});
    engine::Text& text = Label(item.gameObject(), "Text", "", {10.0f, (size.y - icon) / 2.0f}, {icon, icon}, icon * 0.7f);
    text.SetBold(true);
    // The amount starts at icon + 20 and stops 8 before the item's right edge, hence the 28. A
    // 218-wide item with a 64 icon leaves 126.
    const Vec2 amountSize{size.x - icon - 28.0f, size.y};
    engine::Text& amount = Label(item.gameObject(), "AmountReward", "", {icon + 20.0f, 0.0f}, amountSize, font);
    amount.SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    amount.SetBestFit(true);
}

// The body's caption (child 0), items 1 to 3 (the first named "Item"), then "Bottom".
engine::SceneObject& BuildBody(engine::SceneObject& parent, Vec2 position, Vec2 size, bool rowOfItems, Vec2 itemSize, float font) {
    engine::SceneObject& body = At(kit::MakeElement(parent, "Body", size), position, size);
    // Must stay the first child: BuildCard moves children 1 to 3 as the items, so an object added
    // before or between them would shift the wrong ones.
    engine::Text& caption = Label(body, "Caption", "Rewards", {0.0f, 0.0f}, {size.x, font * 1.5f}, font * 0.9f);
    caption.SetColor(kit::palette::Accent);
    const float top = font * 1.6f;
    for (size_t i = 0; i < 3; ++i) {
        const std::string name = i == 0 ? "Item" : "Item" + std::to_string(i + 1);
        const float gap = 10.0f;
        // A row is centred as a whole: 1000 wide with items of 300 starts at (1000 - 900 - 20) / 2
        // = 40, then 350 and 660. A column centres single items and steps by height plus gap.
        const Vec2 at = rowOfItems ? Vec2{(size.x - 3 * itemSize.x - 2 * gap) / 2.0f + static_cast<float>(i) * (itemSize.x + gap), top}
                                   : Vec2{(size.x - itemSize.x) / 2.0f, top + static_cast<float>(i) * (itemSize.y + gap)};
        BuildItem(body, name, i, at, itemSize, font);
    }
    return body;
}

engine::SceneObject& BuildBottom(engine::SceneObject& body, Vec2 position, Vec2 size) {
    return At(kit::MakeElement(body, "Bottom", size), position, size);
}

// What the street's movement needs later, as handles for the ground component; the tiles run from
// left to right.
struct StreetParts {
    std::vector<engine::Handle<engine::RectTransform>> tiles;
    engine::Handle<engine::RectTransform> car1, car2;
    std::vector<engine::Handle<engine::Animator>> crew;
};

engine::Animator& Crew(engine::SceneObject& object) {
    auto& animator = object.AddComponent<engine::Animator>();
    // Swings between the starting angle and -9 degrees for as long as the state lasts: -1 loops
    // without end, and Yoyo runs back the way it came, so a full swing takes 0.44 seconds.
    animator.AddState("Walk", [](engine::SceneObject& o, engine::TweenManager& tweens) {
        return tweens.RotateZ(o, -9.0f, 0.22f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
    });
    // Turns back to upright, since a walk can be cut off in mid-swing.
    animator.AddState("Stop", [](engine::SceneObject& o, engine::TweenManager& tweens) { return tweens.RotateZ(o, 0.0f, 0.12f); });
    return animator;
}

// The street under the mission's header: a masked strip of road tiles, the cars on the far
// lane and the crew walking on the near one.
StreetParts BuildStreet(engine::SceneObject& mission, Vec2 position, Vec2 size, bool portrait) {
    StreetParts out;
    engine::Image& sky = kit::MakePanel(mission, "Street", size, kSky);
    sky.SetRaycastTarget(false);
    engine::SceneObject& street = At(sky.gameObject(), position, size);
    // Tiles are 1000 wide and lie up to 1010 off centre, well past the strip, so the mask cuts
    // what sticks out.
    street.AddComponent<engine::RectMask>();
    engine::Image& far = kit::MakePanel(street, "Skyline", {size.x, size.y * 0.35f}, kFar);
    far.SetRaycastTarget(false);
    // Ends where the road begins: 0.2 + 0.35 = 0.55 of the height from the top, and the road takes
    // the lower 0.45. With 200 that is 40 to 110, then 110 to 200.
    At(far.gameObject(), {0.0f, size.y * 0.2f}, {size.x, size.y * 0.35f});
    const float road = size.y * 0.45f;
    const std::array<float, 3>& xs = portrait ? kPortraitTiles : kLandscapeTiles;
    for (size_t t = 0; t < xs.size(); ++t) {
        engine::Image& tile = kit::MakePanel(street, "Tile" + std::to_string(t), {kTileWidth, road}, kRoad);
        // Square corners, so neighbouring tiles read as one road.
        tile.SetCornerRadius(0.0f);
        tile.SetSprite("");
        tile.SetRaycastTarget(false);
        kit::RectOf(tile.gameObject()).Place({0.5f, 1.0f}, {xs[t], 0.0f}, {kTileWidth, road});
        engine::Image& kerb = kit::MakePanel(tile.gameObject(), "Kerb", {kTileWidth, 8.0f}, kKerb);
        kerb.SetSprite("");
        kerb.SetRaycastTarget(false);
        At(kerb.gameObject(), {0.0f, 0.0f}, {kTileWidth, 8.0f});
        for (int dash = 0; dash < 5; ++dash) {
            engine::Image& lane = kit::MakePanel(tile.gameObject(), "Lane" + std::to_string(dash), {110.0f, 6.0f}, kLane);
            lane.SetRaycastTarget(false);
            // Dashes of 110 start at 45, 245 and so on to 845, leaving gaps of 90. The last ends
            // at 955, 45 before the tile's edge, so the gap stays 90 across two tiles that touch.
            At(lane.gameObject(), {45.0f + 200.0f * static_cast<float>(dash), road * 0.5f}, {110.0f, 6.0f});
        }
        out.tiles.push_back(kit::RectOf(tile.gameObject()).GetHandle<engine::RectTransform>());
    }
    const float car = road * 0.42f;
    for (size_t c = 0; c < 2; ++c) {
        engine::SceneObject& object = kit::MakeElement(street, "Car" + std::to_string(c + 1), {car * 1.4f, car});
        object.AddComponent<engine::Image>(engine::Color::White(), kCars[c]).SetRaycastTarget(false);
        const float x = c == 0 ? size.x * 0.3f : -size.x * 0.3f;
        // Lifted by 0.52 of the road, a car's lower edge is just above the lane line at half its
        // height, on the far side. The cars start on opposite sides of the centre, 0.3 of the
        // width out.
        kit::RectOf(object).Place({0.5f, 1.0f}, {x, -road * 0.52f}, {car * 1.4f, car});
        (c == 0 ? out.car1 : out.car2) = kit::RectOf(object).GetHandle<engine::RectTransform>();
    }
    const float person = size.y * 0.46f;
    for (size_t p = 0; p < 2; ++p) {
        engine::SceneObject& object = kit::MakeElement(street, "Crew" + std::to_string(p), {person, person});
        object.AddComponent<engine::Image>(engine::Color::White(), kCrew[p]).SetRaycastTarget(false);
        // Centres 1.1 figures apart leave a tenth of a figure between the two. They are built
        // after the cars and so drawn in front of them.
        kit::RectOf(object).Place({0.5f, 1.0f}, {p == 0 ? -person * 0.55f : person * 0.55f, -road * 0.15f}, {person, person});
        out.crew.push_back(Crew(object).GetHandle<engine::Animator>());
    }
    return out;
}

// The rising ground's counterpart to StreetParts; BuildCopy fills one of the two and leaves the
// other empty.
struct GroundParts {
    std::vector<engine::Handle<engine::RectTransform>> tiles;
    engine::Handle<engine::RectTransform> reference, leftGrass, rightGrass;
    std::vector<engine::Handle<engine::Animator>> crew;
};

// The older screen's ground under the mission's header: a masked strip of tiles rising past a
// reference at its top edge, a grass wheel on each side and the crew walking towards the player.
GroundParts BuildGround(engine::SceneObject& mission, Vec2 position, Vec2 size) {
    GroundParts out;
    engine::Image& field = kit::MakePanel(mission, "Street", size, kFar);
    field.SetRaycastTarget(false);
    engine::SceneObject& ground = At(field.gameObject(), position, size);
    ground.AddComponent<engine::RectMask>();
    // A marker without a picture, 1 high, whose rect becomes ParentObj or ParentObjPort in the
    // ground component.
    engine::SceneObject& top = At(kit::MakeElement(ground, "Top", {size.x, 1.0f}), {0.0f, 0.0f}, {size.x, 1.0f});
    out.reference = kit::RectOf(top).GetHandle<engine::RectTransform>();
    // The overlap is added to the height and taken off the step, so tiles advance by 0.6 of the
    // strip. With 200 the step is 120: two tiles cover at least 240, enough for the strip while
    // the third is out of view.
    const float height = size.y * 0.6f + GroundTileOverlap;
    for (size_t t = 0; t < 3; ++t) {
        engine::Image& tile = kit::MakePanel(ground, "Tile" + std::to_string(t), {size.x * 0.5f, height}, kRoad);
        tile.SetCornerRadius(0.0f);
        tile.SetSprite("");
        tile.SetRaycastTarget(false);
        At(tile.gameObject(), {size.x * 0.25f, static_cast<float>(t) * (height - GroundTileOverlap)}, {size.x * 0.5f, height});
        for (int dash = 0; dash < 3; ++dash) {
            engine::Image& lane = kit::MakePanel(tile.gameObject(), "Lane" + std::to_string(dash), {6.0f, height / 6.0f}, kLane);
            lane.SetRaycastTarget(false);
            At(lane.gameObject(), {size.x * 0.25f - 3.0f, height * (0.1f + 0.33f * static_cast<float>(dash))}, {6.0f, height / 6.0f});
        }
        out.tiles.push_back(kit::RectOf(tile.gameObject()).GetHandle<engine::RectTransform>());
    }
    // The smaller limit wins: a strip of 1000 by 200 gives min(140, 200) = 140, one of 620 by 300
    // gives min(210, 124) = 124. Both keep the wheels off the tiles, which start at a quarter of
    // the width.
    const float wheel = std::min(size.y * 0.7f, size.x * 0.2f);
    for (size_t w = 0; w < 2; ++w) {
        engine::SceneObject& object = kit::MakeElement(ground, w == 0 ? "LeftGrass" : "RightGrass", {wheel, wheel});
        object.AddComponent<engine::Image>(engine::Color::White(), "🌿").SetRaycastTarget(false);
        At(object, {w == 0 ? size.x * 0.12f - wheel / 2.0f : size.x * 0.88f - wheel / 2.0f, (size.y - wheel) / 2.0f}, {wheel, wheel});
        (w == 0 ? out.leftGrass : out.rightGrass) = kit::RectOf(object).GetHandle<engine::RectTransform>();
    }
    const float person = size.y * 0.5f;
    for (size_t p = 0; p < 2; ++p) {
        engine::SceneObject& object = kit::MakeElement(ground, "Crew" + std::to_string(p), {person, person});
        object.AddComponent<engine::Image>(engine::Color::White(), kCrew[p]).SetRaycastTarget(false);
        At(object, {size.x * 0.5f + (p == 0 ? -person * 1.05f : person * 0.05f), size.y - person - 8.0f}, {person, person});
        out.crew.push_back(Crew(object).GetHandle<engine::Animator>());
    }
    return out;
}

// Carries one orientation's parts from the builders to the wiring, as plain pointers used during
// the build; the components get handles. BuildCopy sets the panel and the street or ground, the
// callers add the rest. The older screen has no reward screen or tutorial, so reward, overlay and
// bubbles stay null there.
struct Copy {
    engine::SceneObject* panel = nullptr;
    engine::SceneObject* warning = nullptr;
    engine::SceneObject* reward = nullptr;
    engine::SceneObject* entry = nullptr;
    std::array<engine::SceneObject*, 3> bubbles{};
    engine::SceneObject* overlay = nullptr;
    StreetParts street;
    GroundParts ground;
};

void SetTitle(engine::SceneObject& object, const std::string& text) {
    if (auto* t = object.GetComponent<engine::Text>()) t->SetText(text);
}

// Which screen a copy is built for: the current one (four cards, the street) or the older one
// (a rare and a common card of their own titles, the rising ground).
struct CopyLook {
    // Object names of the cards, in order; the first is built as the rare one.
    std::vector<std::string> cards;
    std::vector<std::string> titles;  // set by the builder only on the older screen's cards
    bool risingGround = false;
};

void BuildCard(engine::SceneObject& container, const std::string& name, bool rare, const Sizes& s, bool portrait) {
    // Four landscape cards of 238 with three gaps of 16 fill the content's 1000 exactly; four
    // portrait cards of 236 with gaps of 14 take 986 of 1060. A fifth card of the same size would
    // not fit.
    const Vec2 size = portrait ? Vec2{s.content.x, 236.0f} : Vec2{238.0f, s.content.y - 10.0f};
    engine::Image& card = kit::MakePanel(container, name, size, kWindow);
    card.SetRaycastTarget(false);
    const Vec2 headerSize{size.x, portrait ? 60.0f : 110.0f};
    // Stacked in landscape, because beside a 180-wide time a 238-wide card would leave the title
    // just 22.
    BuildHeader(card.gameObject(), headerSize, rare ? kRareHeader : kCommonHeader, s.font, !portrait);
    const Vec2 bodySize{size.x, size.y - headerSize.y - 8.0f};
    const Vec2 itemSize = portrait ? Vec2{140.0f, 110.0f} : Vec2{size.x - 20.0f, 86.0f};
    engine::SceneObject& body = BuildBody(card.gameObject(), {0.0f, headerSize.y + 4.0f}, bodySize, portrait, itemSize, s.font * 0.9f);
    if (portrait) {
        // The items left of the start button.
        for (size_t i = 1; i <= 3; ++i) {
            // Overrides the row BuildBody centred: the items go to 10, 160 and 310 and end at 450,
            // clear of the bottom area, which starts at 620 - 150 - 6 = 464.
            if (engine::SceneObject* item = body.Child(i)) At(*item, {10.0f + static_cast<float>(i - 1) * 150.0f, 40.0f}, itemSize);
        }
    }
    // Landscape: the body is 560 - 110 - 8 = 442 high, so the button's strip starts at 362, below
    // the items, which end at about 313.
    const Vec2 bottomSize = portrait ? Vec2{150.0f, bodySize.y} : Vec2{bodySize.x, 80.0f};
    engine::SceneObject& bottom =
        BuildBottom(body, portrait ? Vec2{bodySize.x - bottomSize.x - 6.0f, 0.0f} : Vec2{0.0f, bodySize.y - bottomSize.y}, bottomSize);
    const Vec2 buttonSize = portrait ? Vec2{140.0f, 70.0f} : Vec2{200.0f, 64.0f};
    kit::LabelledButton start = kit::MakeLabelledButton(bottom, "StartBtn", "Start", buttonSize, kit::palette::BarFill);
    At(start.object, {(bottomSize.x - buttonSize.x) / 2.0f, (bottomSize.y - buttonSize.y) / 2.0f}, buttonSize);
}

// Builds the whole panel for one orientation. The numbers in the comments below are the children's
// positions, and the order matters: the backdrop comes first so that it lies under the rest. The
// intro, the mission view and the list share the same place, and none of them is hidden here.
Copy BuildCopy(const ScreenCopy& copy, const Sizes& s, const std::string& intro, const CopyLook& look) {
    Copy out;
    const bool portrait = copy.portrait;
    engine::SceneObject& panel = copy.panel;
    out.panel = &panel;
    // 0: the backdrop takes every click the window does not.
    engine::Image& backdrop = kit::MakeBackdrop(panel, "Backdrop", kit::palette::Dim);
    // A child of the backdrop, unlike the views; BuildOldExplorations finds its title by the path
    // Backdrop/Window/Title.
    engine::Image& window = kit::MakePanel(backdrop.gameObject(), "Window", s.window, kWindow);
    window.SetCornerRadius(22.0f);
    At(window.gameObject(), s.windowAt, s.window);
    engine::Text& title = Label(window.gameObject(), "Title", kTitle, {0.0f, 14.0f}, {s.window.x, s.font * 2.0f}, s.font * 1.5f);
    title.SetBold(true);
    title.SetColor(kit::palette::Accent);
    // 1
    kit::LabelledButton exit = kit::MakeLabelledButton(panel, "ExitBtn", "\u2715", {56.0f, 56.0f}, engine::Color::FromBytes(200, 70, 70));
    // 12 in from the window's top and right edges: 68 is the button's 56 plus 12.
    At(exit.object, {s.windowAt.x + s.window.x - 68.0f, s.windowAt.y + 12.0f}, {56.0f, 56.0f});
    exit.label.SetColor(engine::Color::White());
    exit.button.SetCancels(true);

    // 2: the intro.
    engine::SceneObject& introView = At(kit::MakeElement(panel, "Intro", s.content), s.contentAt, s.content);
    Label(introView, "Icon", "\U0001F574\U0001F9F3", {0.0f, portrait ? 120.0f : 40.0f}, {s.content.x, 150.0f}, 110.0f);
    engine::Text& introText =
        Label(introView, "Text", intro, {40.0f, portrait ? 330.0f : 220.0f}, {s.content.x - 80.0f, s.font * 5.0f}, s.font * 1.1f);
    introText.SetWrap(engine::TextWrap::Wrap);
    kit::LabelledButton pick = kit::MakeLabelledButton(introView, "StartBtn", "Pick a Job", s.button, kit::palette::BarFill);
    // BuildBubbles uses the same 560 and 400 to place step 1 of the tutorial; change them
    // together.
    At(pick.object, {(s.content.x - s.button.x) / 2.0f, portrait ? 560.0f : 400.0f}, s.button);

    // 3: the mission view, the street under its header.
    engine::SceneObject& mission = At(kit::MakeElement(panel, "Mission", s.content), s.contentAt, s.content);
    BuildHeader(mission, {s.content.x, s.headerHeight}, kCommonHeader, s.font, false);
    if (look.risingGround) {
        out.ground = BuildGround(mission, {0.0f, s.headerHeight + 8.0f}, {s.content.x, s.streetHeight});
    } else {
        out.street = BuildStreet(mission, {0.0f, s.headerHeight + 8.0f}, {s.content.x, s.streetHeight}, portrait);
    }
    // Header, a gap of 8, the street and another 8: in landscape 64 + 200 + 16 = 280, which leaves
    // the body 290.
    const float bodyTop = s.headerHeight + s.streetHeight + 16.0f;
    const Vec2 bodySize{s.content.x, s.content.y - bodyTop};
    const Vec2 itemSize = portrait ? Vec2{s.content.x - 40.0f, 96.0f} : Vec2{300.0f, 110.0f};
    // The other way round from the cards: here landscape sets the items in a row and portrait in a
    // column.
    engine::SceneObject& body = BuildBody(mission, {0.0f, bodyTop}, bodySize, !portrait, itemSize, s.font);
    // Landscape: the strip starts at 290 - 120 = 170, below the row's end at 148.4. Portrait: the
    // column ends at 349.6 and the strip starts at 400.
    const Vec2 bottomSize{s.content.x, portrait ? 180.0f : 120.0f};
    // Portrait: right under the items, so the button does not sit far below what it pays.
    engine::SceneObject& bottom = BuildBottom(body, {0.0f, portrait ? 400.0f : bodySize.y - bottomSize.y}, bottomSize);
    kit::LabelledButton boost = kit::MakeLabelledButton(bottom, "StartBtn", "Boost", s.button, kit::palette::BarFill);
    At(boost.object, {(s.content.x - s.button.x) / 2.0f, 0.0f}, s.button);
    // Portrait puts the text under the button; landscape uses the space to its right: from 500 +
    // 130 + 16 = 646 for 354, up to the content's edge at 1000.
    engine::Text& boostTime = Label(
        bottom, "BoostTime", "", portrait ? Vec2{0.0f, s.button.y + 8.0f} : Vec2{s.content.x / 2.0f + s.button.x / 2.0f + 16.0f, 0.0f},
        portrait ? Vec2{s.content.x, 80.0f} : Vec2{s.content.x / 2.0f - s.button.x / 2.0f - 16.0f, s.button.y}, s.font * 0.85f);
    boostTime.SetWrap(engine::TextWrap::Wrap);

    // 4: the list of missions.
    engine::SceneObject& list = At(kit::MakeElement(panel, "List", s.content), s.contentAt, s.content);
    engine::SceneObject& expedition = kit::MakeStretched(list, "Expedition");
    engine::SceneObject& scroll = kit::MakeStretched(expedition, "Scroll");
    kit::LayoutOptions options{portrait ? 14.0f : 16.0f, engine::Insets::All(0.0f), engine::HorizontalAlignment::Center,
                               engine::VerticalAlignment::Top};
    engine::SceneObject& container =
        portrait ? kit::MakeColumn(scroll, "ItemContainer", s.content, options) : kit::MakeRow(scroll, "ItemContainer", s.content, options);
    At(container, {0.0f, 0.0f}, s.content);
    for (size_t c = 0; c < look.cards.size(); ++c) {
        BuildCard(container, look.cards[c], c == 0, s, portrait);
        // titles may be shorter than cards, and the current screen passes none; such cards keep
        // the empty title from BuildHeader.
        if (c < look.titles.size()) {
            if (auto* cardTitle = container.Find(look.cards[c] + "/Header/Title")) SetTitle(*cardTitle, look.titles[c]);
        }
    }
    return out;
}

// The message popup: "NoBoost/Title", "NoBoost/Message" and "NoBoost/OkBtn".
engine::SceneObject& BuildWarning(const ScreenCopy& copy, const Sizes& s) {
    // Built on the canvas beside the panel, not inside it, so showing the popup does not depend on
    // the panel being shown.
    engine::SceneObject& root = kit::MakeStretched(copy.canvas, copy.portrait ? "ExplorationWarningPort" : "ExplorationWarning");
    root.AddComponent<engine::Image>(kit::palette::Dim);
    const Vec2 size = copy.portrait ? Vec2{620.0f, 460.0f} : Vec2{640.0f, 360.0f};
    engine::Image& box = kit::MakePanel(root, "NoBoost", size, kWindow);
    box.SetCornerRadius(22.0f);
    kit::RectOf(box.gameObject()).Place({0.5f, 0.5f}, {}, size);
    engine::Text& title = Label(box.gameObject(), "Title", kTitle, {0.0f, 16.0f}, {size.x, s.font * 1.8f}, s.font * 1.3f);
    title.SetBold(true);
    title.SetColor(kit::palette::Accent);
    // The text ends 120 above the box's lower edge and the button starts 92 above it, which keeps
    // 28 between them.
    engine::Text& message =
        Label(box.gameObject(), "Message", "", {30.0f, s.font * 2.4f}, {size.x - 60.0f, size.y - s.font * 2.4f - 120.0f}, s.font * 1.05f);
    message.SetWrap(engine::TextWrap::Wrap);
    message.SetBestFit(true);
    kit::LabelledButton ok = kit::MakeLabelledButton(box.gameObject(), "OkBtn", "OKAY", {220.0f, 68.0f}, kit::palette::BarFill);
    At(ok.object, {(size.x - 220.0f) / 2.0f, size.y - 92.0f}, {220.0f, 68.0f});
    ok.button.SetCancels(true);
    root.SetActive(false);
    return root;
}

// A reward screen: the tap-anywhere "bg", its icon "bg/Icon/Icon" with "bg/Icon/Icon/Text",
// and the footer "bg/Footer/Text".
engine::SceneObject& BuildRewardScreen(const ScreenCopy& copy, const Sizes& s) {
    engine::SceneObject& root = kit::MakeStretched(copy.canvas, copy.portrait ? "ExplorationRewardPort" : "ExplorationReward");
    engine::Image& bg = kit::MakeBackdrop(root, "bg", engine::Color::FromBytes(10, 8, 16, 225));
    // The whole backdrop is the button: the halo, icon, texts and footer above it take no
    // raycasts, so a tap on them counts as well.
    auto& tap = bg.gameObject().AddComponent<engine::Button>();
    tap.SetTargetGraphic(bg);
    const float ring = copy.portrait ? 300.0f : 260.0f;
    engine::Image& halo = kit::MakePanel(bg.gameObject(), "Icon", {ring, ring}, engine::Color::FromBytes(70, 56, 100));
    halo.SetSprite("circle");
    halo.SetRaycastTarget(false);
    kit::RectOf(halo.gameObject()).Place({0.5f, 0.42f}, {}, {ring, ring});
    engine::SceneObject& icon = kit::MakeElement(halo.gameObject(), "Icon", {ring * 0.6f, ring * 0.6f});
    icon.AddComponent<engine::Image>(engine::Color::White(), kRewardIcons[0]).SetRaycastTarget(false);
    kit::RectOf(icon).Place({0.5f, 0.5f}, {}, {ring * 0.6f, ring * 0.6f});
    engine::Text& iconText = kit::MakeText(icon, "Text", "", {ring, s.font * 1.4f}, s.font);
    // Hangs below the icon: its lower edge is 1.6 fonts under the icon's and it is 1.4 high, so
    // 0.2 of a font stays between.
    kit::RectOf(iconText.gameObject()).Place({0.5f, 1.0f}, {0.0f, s.font * 1.6f}, {ring, s.font * 1.4f});
    iconText.SetBold(true);
    iconText.SetColor(kit::palette::Accent);
    iconText.SetRaycastTarget(false);
    const Vec2 footerSize{copy.portrait ? 620.0f : 720.0f, 90.0f};
    engine::Image& footer = kit::MakePanel(bg.gameObject(), "Footer", footerSize, kWindow);
    footer.SetRaycastTarget(false);
    kit::RectOf(footer.gameObject()).Place({0.5f, 0.75f}, {}, footerSize);
    engine::Text& text = Label(footer.gameObject(), "Text", "", {0.0f, 0.0f}, footerSize, s.font * 1.4f);
    text.SetBold(true);
    engine::Text& hint = kit::MakeText(bg.gameObject(), "Hint", "Tap to continue", {footerSize.x, s.font * 1.4f}, s.font * 0.9f);
    kit::RectOf(hint.gameObject()).Place({0.5f, 0.9f}, {}, {footerSize.x, s.font * 1.4f});
    hint.SetRaycastTarget(false);
    root.SetActive(false);
    return root;
}

// An entry button on the main-screen canvas, its badge (child 1) to its left.
engine::SceneObject& BuildEntry(const ScreenCopy& copy, const Sizes& s, std::function<void()> open) {
    engine::SceneObject& button = MakeLauncher(copy, 0, kEntryIcon, std::move(open));
    button.SetName(copy.portrait ? "ExplorationBtnPort" : "ExplorationBtn");
    At(button, s.entryAt, {56.0f, 56.0f});
    // Clear of the free-spin and gift buttons further left in the same bar.
    const Vec2 badgeSize{copy.portrait ? 96.0f : 80.0f, 56.0f};
    engine::Image& badge = kit::MakePanel(button, "Badge", badgeSize, engine::Color::FromBytes(200, 70, 70));
    badge.SetRaycastTarget(false);
    // Negative, so it hangs to the left of the button: from -82 to -2 in landscape, a gap of 2.
    At(badge.gameObject(), {-badgeSize.x - 2.0f, 0.0f}, badgeSize);
    engine::Text& multiplier = Label(badge.gameObject(), "MultiplierText", "", {0.0f, 2.0f}, {badgeSize.x, 28.0f}, 22.0f);
    multiplier.SetBold(true);
    multiplier.SetColor(engine::Color::White());
    engine::Text& timer = Label(badge.gameObject(), "Timer", "", {0.0f, 28.0f}, {badgeSize.x, 24.0f}, 16.0f);
    timer.SetColor(engine::Color::White());
    badge.gameObject().SetActive(false);
    button.SetActive(false);
    return button;
}

// A bubble with its pointer (child 0) and its text (child 1).
engine::SceneObject& BuildBubble(engine::SceneObject& canvas, int step, Vec2 at, Vec2 size, float font, const char* pointer,
                                 Vec2 pointerAt) {
    // The root has no picture of its own, so the pointer may sit outside the speech box and still
    // be hidden and shown with it.
    engine::SceneObject& bubble = At(kit::MakeElement(canvas, "ExplorationStep" + std::to_string(step), size), at, size);
    engine::Text& arrow = Label(bubble, "Pointer", pointer, pointerAt, {64.0f, 64.0f}, 52.0f);
    (void)arrow;
    engine::Image& face = kit::MakePanel(bubble, "Speech", size, kBubble);
    face.SetCornerRadius(18.0f);
    face.SetRaycastTarget(false);
    At(face.gameObject(), {0.0f, 0.0f}, size);
    engine::Text& text = Label(face.gameObject(), "Text", "", {14.0f, 8.0f}, {size.x - 28.0f, size.y - 16.0f}, font);
    text.SetWrap(engine::TextWrap::Wrap);
    text.SetBestFit(true);
    text.SetColor(kBubbleText);
    bubble.SetActive(false);
    return bubble;
}

// The overlay and bubbles hang on the canvas, not on the panel, because step 0 points at the entry
// button, which lies outside the panel.
void BuildBubbles(const ScreenCopy& copy, const Sizes& s, Copy& out) {
    engine::SceneObject& overlay = kit::MakeStretched(copy.canvas, copy.portrait ? "ExplorationTutorialPort" : "ExplorationTutorial");
    // Dims the screen but lets taps through, so the button being pointed at still works.
    overlay.AddComponent<engine::Image>(kOverlay).SetRaycastTarget(false);
    overlay.SetActive(false);
    out.overlay = &overlay;
    const bool p = copy.portrait;
    // Step 0 lines up its right edge with the 56-wide entry button: in landscape 1076 + 56 - 420 =
    // 712.
    const Vec2 size = p ? Vec2{440.0f, 120.0f} : Vec2{420.0f, 110.0f};
    // Step 0 below the entry button, step 1 beside the intro's button, step 2 over the rewards.
    // Step 0's pointer stays left of the tip button under the portrait entry, and clear of the
    // multiplier badge right of it in landscape.
    out.bubbles[0] = &BuildBubble(copy.canvas, 0, {s.entryAt.x + 56.0f - size.x, s.entryAt.y + 130.0f}, size, s.font * 0.85f, "\u261D",
                                  p ? Vec2{size.x - 126.0f, -72.0f} : Vec2{size.x - 72.0f, -66.0f});
    // The intro button's corner on the canvas: (510, 500) in landscape. Step 1 then starts at 510
    // + 260 + 90 = 860, and its pointer, 70 further left and 64 wide, fits between the button's
    // edge at 770 and the bubble.
    const Vec2 pick{s.contentAt.x + (s.content.x - s.button.x) / 2.0f, s.contentAt.y + (p ? 560.0f : 400.0f)};
    out.bubbles[1] =
        &BuildBubble(copy.canvas, 1, p ? Vec2{140.0f, pick.y + s.button.y + 80.0f} : Vec2{pick.x + s.button.x + 90.0f, pick.y - 20.0f},
                     size, s.font * 0.85f, p ? "\u261D" : "\U0001F448", p ? Vec2{size.x / 2.0f - 32.0f, -66.0f} : Vec2{-70.0f, 20.0f});
    // Centred over the content, just below the street: in landscape x is 140 + (1000 - 420) / 2 =
    // 430 and y is 100 + 64 + 200 + 40 = 404.
    out.bubbles[2] = &BuildBubble(copy.canvas, 2,
                                  {s.contentAt.x + (s.content.x - size.x) / 2.0f, s.contentAt.y + s.headerHeight + s.streetHeight + 40.0f},
                                  size, s.font * 0.85f, "", {0.0f, 0.0f});
}

}  // namespace

// A table that cannot be read or is out of range is logged and leaves the scene without the
// exploration object, rather than with missions of default length.
void BuildExplorations(engine::Scene& scene, const WorldParts& parts) {
    engine::Result<ExplorationData> data = ExplorationData::Read(ExplorationData::DefaultFile());
    if (!data) {
        engine::Log::Error("explorations left out: " + data.message());
        return;
    }
    BuildExplorations(scene, parts, *data);
}

void BuildExplorations(engine::Scene& scene, const WorldParts& parts, const ExplorationData& data) {
    engine::SceneObject& root = scene.CreateObject(std::string(game::object_paths::Exploration));
    auto& script = root.AddComponent<game::ExplorationScriptNew>();
    auto& multiplier = root.AddComponent<game::ExplorationMultiplierTimeHandler>();
    auto& tutorial = root.AddComponent<game::ExplorationTutorial>();
    // Sounds on each reward screen, never by itself.
    root.AddComponent<engine::AudioSource>("reward").SetPlayOnAwake(false);
    // Taken before the widgets exist, because both entry buttons are built with a listener on it.
    const ScriptHandle handle = script.GetHandle<game::ExplorationScriptNew>();
    (void)parts;

    script.RareTimeExplore = data.rareSeconds;
    script.CommontimeExplore.assign(data.commonSeconds.begin(), data.commonSeconds.end());
    script.timeBoost = data.timeBoost;
    script.RareChipsReward = data.rareDiamonds;
    script.RareMultiplierReward = data.rareMultiplier;
    script.RareTimeWarpReward = data.rareTimeWarpDays;
    script.RareTimeMultiplierReward = data.rareMultiplierSeconds;
    script.CommonChipsReward.assign(data.commonDiamonds.begin(), data.commonDiamonds.end());
    script.CommonMultiplierReward.assign(data.commonMultiplier.begin(), data.commonMultiplier.end());
    // In hours, whereas RareTimeWarpReward above holds days.
    script.CommonTimeWarpReward.assign(data.commonTimeWarpHours.begin(), data.commonTimeWarpHours.end());
    script.CommonTimeMultiplierReward.assign(data.commonMultiplierSeconds.begin(), data.commonMultiplierSeconds.end());
    script.IconReward = kRewardIcons;
    // The generators are looked up during the build, so their cards must already be in the scene;
    // without them the list stays empty. The landscape container alone is read, and children
    // without a GeneratorScript are skipped.
    if (engine::SceneObject* cards = scene.Find(game::object_paths::GeneratorsLandScape)) {
        for (const auto& child : cards->children()) {
            if (auto* card = child->GetComponent<game::GeneratorScript>())
                script.generatorsObj.push_back(card->GetHandle<game::GeneratorScript>());
        }
    }

    const ScreenFrame frame =
        MakeScreenFrame(scene, "ExplorationScreen", "ExplorationPanel", kExplorationSortOrder, MainScreenParts::Canvas);
    Copy copies[2];
    const ScreenCopy* screens[2] = {&frame.landscape, &frame.portrait};
    for (size_t c = 0; c < 2; ++c) {
        const ScreenCopy& copy = *screens[c];
        const Sizes& s = copy.portrait ? kPortrait : kLandscape;
        copies[c] = BuildCopy(copy, s, data.intro, CopyLook{{"Rare", "Common0", "Common1", "Common2"}, {}, false});
        // Over the panel, under the message popup and the reward screens.
        BuildBubbles(copy, s, copies[c]);
        copies[c].warning = &BuildWarning(copy, s);
        copies[c].reward = &BuildRewardScreen(copy, s);
        copies[c].entry = &BuildEntry(copy, s, Call(handle, &game::ExplorationScriptNew::OnShowExplorationPopup));
        script.explorationPanel.push_back(copies[c].panel->GetHandle());
        script.explorationBoostWarning.push_back(copies[c].warning->GetHandle());
        script.RewardPpopup.push_back(copies[c].reward->GetHandle());
        script.btnMultiplier.push_back(copies[c].entry->GetHandle());
        multiplier.btnMultiplier.push_back(copies[c].entry->GetHandle());
        tutorial.TutorialPanels.push_back(copies[c].overlay->GetHandle());
        // Pushed in step order, so position i fits message i in tutorialMessage; the two
        // orientations go to separate lists.
        for (engine::SceneObject* bubble : copies[c].bubbles)
            (copy.portrait ? tutorial.TutorialObjPort : tutorial.TutorialObj).push_back(bubble->GetHandle());
    }
    tutorial.tutorialMessage.assign(data.tutorial.begin(), data.tutorial.end());

    // Always active, so the walk is heard while the screen is closed too.
    auto& ground = root.AddChild("Street").AddComponent<game::GroundScriptParallax>();
    ground.groundObjLandscape = copies[0].street.tiles;
    ground.groundObjPort = copies[1].street.tiles;
    ground.RoadSpeed = kRoadSpeed;
    ground.CarSpeed = kCarSpeed;
    ground.CarLandscape1 = copies[0].street.car1;
    ground.CarLandscape2 = copies[0].street.car2;
    ground.CarPortscape1 = copies[1].street.car1;
    ground.CarPortscape2 = copies[1].street.car2;
    // Both orientations' figures go into one list, landscape first: four animators.
    for (const Copy& copy : copies) ground.char_.insert(ground.char_.end(), copy.street.crew.begin(), copy.street.crew.end());
}

// The older worlds' version, with two missions, no tutorial and no reward screen. kinds[0] is the
// rare mission and kinds[1] the common one.
void BuildOldExplorations(engine::Scene& scene, const WorldParts& parts, const OldExplorationData& data) {
    engine::SceneObject& root = scene.CreateObject(std::string(game::object_paths::Exploration));
    auto& script = root.AddComponent<game::ExplorationScript>();
    auto& multiplier = root.AddComponent<game::ExplorationMultiplierTimeHandler>();
    const auto handle = script.GetHandle<game::ExplorationScript>();
    (void)parts;

    script.timeExplorSet1[0] = data.rareSeconds;
    script.timeBoost = data.timeBoost;
    for (size_t e = 0; e < 2; ++e) {
        script.chipSet_1[e] = data.kinds[e].diamonds;
        // moneySet_1 takes the time warp's days, whatever its name suggests.
        script.moneySet_1[e] = data.kinds[e].timeWarpDays;
        script.MultiplierSet1[e] = data.kinds[e].multiplier;
        script.timeMultiplierSet1[e] = data.kinds[e].multiplierSeconds;
    }
    script.RareNameReward_Set1 = data.kinds[0].labels;
    script.CommonNameReward_Set1 = data.kinds[1].labels;
    // This builder makes the camera object itself, as the script is given a handle to it;
    // BuildExplorations does not.
    engine::SceneObject& camera = scene.CreateObject(std::string(game::object_paths::MainCamera));
    script.MainCamera = camera.AddComponent<engine::Camera>().GetHandle<engine::Camera>();
    if (engine::SceneObject* cards = scene.Find(game::object_paths::GeneratorsLandScape)) {
        for (const auto& child : cards->children()) {
            if (auto* card = child->GetComponent<game::GeneratorScript>())
                script.generatorsObj.push_back(card->GetHandle<game::GeneratorScript>());
        }
    }

    const ScreenFrame frame =
        MakeScreenFrame(scene, "ExplorationScreen", "ExplorationPanel", kExplorationSortOrder, MainScreenParts::Canvas);
    const CopyLook look{{"RareItem", "CommonItem"}, {data.kinds[0].title, data.kinds[1].title}, true};
    // Call takes methods of ExplorationScriptNew alone, so the older script gets a lambda of its
    // own; both entries receive a copy.
    const auto open = [handle] {
        if (game::ExplorationScript* s = handle.Get()) s->OnShowExplorationPopup();
    };
    Copy copies[2];
    const ScreenCopy* screens[2] = {&frame.landscape, &frame.portrait};
    for (size_t c = 0; c < 2; ++c) {
        const ScreenCopy& copy = *screens[c];
        const Sizes& s = copy.portrait ? kPortrait : kLandscape;
        copies[c] = BuildCopy(copy, s, data.intro, look);
        copies[c].warning = &BuildWarning(copy, s);
        copies[c].entry = &BuildEntry(copy, s, open);
        script.explorationPanel.push_back(copies[c].panel->GetHandle());
        script.explorationBoostWarning.push_back(copies[c].warning->GetHandle());
        script.btnMultiplier.push_back(copies[c].entry->GetHandle());
        multiplier.btnMultiplier.push_back(copies[c].entry->GetHandle());
        // BuildCopy has written kTitle; if the path no longer matched, this step would be skipped
        // and kTitle would stay.
        if (engine::SceneObject* title = copies[c].panel->Find("Backdrop/Window/Title")) SetTitle(*title, kOldTitle);
    }

    // Always active, so the walk is heard while the screen is closed too.
    auto& ground = root.AddChild("Street").AddComponent<game::GroundScript>();
    ground.groundObjLandscape = copies[0].ground.tiles;
    ground.groundObjPort = copies[1].ground.tiles;
    // Each orientation's tiles are paired with the marker of the same strip; the lists and
    // references must not be crossed.
    ground.ParentObj = copies[0].ground.reference;
    ground.ParentObjPort = copies[1].ground.reference;
    ground.LeftGrass = copies[0].ground.leftGrass;
    ground.RightGrass = copies[0].ground.rightGrass;
    ground.LeftGrassPort = copies[1].ground.leftGrass;
    ground.RightGrassPort = copies[1].ground.rightGrass;
    ground.RoadSpeed = kGroundSpeed;
    ground.GrassSpeed = kGrassSpeed;
    for (const Copy& copy : copies) ground.char_.insert(ground.char_.end(), copy.ground.crew.begin(), copy.ground.crew.end());
}

}  // namespace scenes
