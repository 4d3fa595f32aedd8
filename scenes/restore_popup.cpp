/*
 * Builds the question that lets a returning player choose between the progress on the device and
 * the one in the cloud. It makes a landscape and a portrait copy from the same code, with the
 * differences held in a metrics table, and hands both to the tutorial component. Texts that depend
 * on the saves are left empty here. The tutorial must be in the scene first, and the order in
 * which children are created matters, because they are later reached by position.
 */
#include "scenes/restore_popup.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "game/common/object_paths.h"
#include "game/common/orientation_rule.h"
#include "game/shell/tutorial_manager.h"
#include "scenes/ui_kit/labelled_button.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
using engine::Vec2;

// Over every screen and popup: the question waits for an answer before anything else.
constexpr int kSortOrder = 50;

constexpr engine::Color kCardFace = engine::Color::FromBytes(64, 54, 82);
constexpr engine::Color kRule = engine::Color::FromBytes(242, 194, 48, 150);
constexpr engine::Color kQuiet = engine::Color::FromBytes(200, 200, 210);
constexpr engine::Color kCloudButton = engine::Color::FromBytes(88, 170, 240);

// Sizes of one orientation's copy. The body must fit under the window's heading, and the cards
// must leave a gap in the body for the "OR" text.
struct Metrics {
    Vec2 window;
    Vec2 body;
    Vec2 card;
    bool stacked;  // cards above each other, else side by side
    float font;
};
// Two cards of 440 in a body of 1000 leave a gap of 120, enough for the "OR" box, which is 26 * 3
// = 78 wide.
constexpr Metrics kLandscape{{1040.0f, 650.0f}, {1000.0f, 460.0f}, {440.0f, 450.0f}, false, 26.0f};
// Stacked cards take 2 * 430 = 860 of the body's 960, and the gap of 100 holds the "OR" box of 30
// * 2 = 60.
constexpr Metrics kPortrait{{680.0f, 1180.0f}, {640.0f, 960.0f}, {620.0f, 430.0f}, true, 30.0f};

// What differs between the two cards. The strings are literals, so the bare pointers stay valid.
struct Card {
    const char* name;
    const char* icon;
    const char* title;
    const char* choice;
    engine::Color button;
};
constexpr Card kLocal{"LocalCard", "\U0001F4F1", "This Device", "Keep This", kit::palette::Accent};
constexpr Card kCloud{"CloudCard", "\u2601\uFE0F", "Cloud Save", "Restore", kCloudButton};

// One amount line: the value text with its icon in the room on its left.
void AddLine(engine::SceneObject& card, const char* name, const char* icon, float width, float height, float font) {
    engine::Text& value = kit::MakeText(card, name, "", {width, height}, font);
    value.SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    // Best fit shrinks a long amount to the box, so it does not run out of the card.
    value.SetBestFit(true);
    engine::Text& mark = kit::MakeText(value.gameObject(), "Icon", icon, {height, height}, font);
    // The icon is a child of the text but sits outside its box: anchored at the left edge and
    // moved left by its own width plus a gap of 10. The caller has to leave that room.
    kit::RectOf(mark.gameObject()).Place({0.0f, 0.5f}, {-(height + 10.0f), 0.0f}, {height, height});
}

// The diamonds, cash and date are children 3, 4 and 5: the question fills them by position.
engine::SceneObject& BuildCard(engine::SceneObject& body, const Card& c, const Metrics& m) {
    engine::Image& face = kit::MakePanel(body, c.name, m.card, kCardFace);
    face.SetCornerRadius(16.0f);
    engine::SceneObject& card = face.gameObject();
    auto& column = card.AddComponent<engine::LayoutGroup>(engine::LayoutKind::Vertical);
    column.SetSpacing(m.font * 0.35f);
    column.SetPadding(engine::Insets::All(18.0f));
    column.SetChildAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle);
    // The padding of 18 on both sides is taken off, so a landscape card of 440 has 404 for its
    // content.
    const float inner = m.card.x - 36.0f;
    const float line = m.font * 1.7f;

    kit::MakeText(card, "Icon", c.icon, {inner, m.font * 2.4f}, m.font * 2.0f);
    engine::Text& title = kit::MakeText(card, "Title", c.title, {inner, m.font * 1.5f}, m.font * 1.2f);
    title.SetBold(true);
    title.SetColor(kit::palette::Accent);
    kit::MakePanel(card, "Rule", {inner * 0.8f, 3.0f}, kRule);
    // Room for the icon is taken off both sides, not just the left, so the value's box stays
    // centred in the card. In landscape a line is 26 * 1.7 = 44.2 high, which leaves 404 - 2 *
    // 54.2 = 295.6 for the text.
    const float text = inner - 2.0f * (line + 10.0f);
    AddLine(card, "Diamonds", "\U0001F48E", text, line, m.font);
    AddLine(card, "Cash", "\U0001F4B5", text, line, m.font);
    AddLine(card, "Date", "\U0001F552", text, line, m.font * 0.85f);
    // Both cards use the same button name, so a lookup has to go through the card to tell the two
    // choices apart.
    kit::LabelledButton choice = kit::MakeLabelledButton(card, "okaybtn", c.choice, {inner * 0.7f, m.font * 2.5f}, c.button);
    choice.label.SetFontSize(m.font);
    return card;
}

engine::SceneObject& BuildCopy(engine::SceneObject& canvas, const std::string& name, const Metrics& m) {
    engine::SceneObject& popup = kit::MakeStretched(canvas, name);
    // The dim swallows every tap: only a card's choice answers.
    popup.AddComponent<engine::Image>(kit::palette::Dim);

    engine::Image& window = kit::MakePanel(popup, "Window", m.window, kit::palette::Panel);
    window.SetCornerRadius(18.0f);
    const float width = m.window.x - 48.0f;
    // Height left for title and question above the body, less 40 for margins: 650 - 460 - 40 = 150
    // in landscape and 1180 - 960 - 40 = 180 in portrait.
    const float headHeight = m.window.y - m.body.y - 40.0f;
    engine::Text& title = kit::MakeText(window.gameObject(), "Title", "Welcome Back, Boss!", {width, m.font * 1.8f}, m.font * 1.4f);
    title.SetBold(true);
    kit::RectOf(title.gameObject()).Place({0.5f, 0.0f}, {0.0f, 16.0f}, {width, m.font * 1.8f});
    // The question gets what the title and the top margin of 16 leave: in landscape 150 - 46.8 -
    // 16 = 87.2. A larger title factor shrinks this box.
    const Vec2 questionSize{width, headHeight - m.font * 1.8f - 16.0f};
    engine::Text& question = kit::MakeText(window.gameObject(), "Question",
                                           "We found an empire of yours in the cloud. Which progress do you keep?", questionSize, m.font);
    question.SetWrap(engine::TextWrap::Wrap);
    question.SetBestFit(true);
    question.SetColor(kQuiet);
    kit::RectOf(question.gameObject()).Place({0.5f, 0.0f}, {0.0f, 16.0f + m.font * 1.8f}, questionSize);

    // Child 1 of the copy, over the window's lower part.
    engine::SceneObject& body = kit::MakeElement(popup, "Body", m.body);
    // Moves the body down from the centre until 20 units remain below it. In landscape that is
    // (650 - 460) / 2 - 20 = 75; the body then ends at 75 + 230 = 305, and the window's lower edge
    // is at 325.
    const float bodyTop = (m.window.y - m.body.y) * 0.5f - 20.0f;
    kit::RectOf(body).Place({0.5f, 0.5f}, {0.0f, bodyTop}, m.body);
    engine::Text& orText = kit::MakeText(body, "Or", "OR", {m.font * 3.0f, m.font * 2.0f}, m.font * 1.1f);
    orText.SetBold(true);
    orText.SetColor(kQuiet);
    kit::RectOf(orText.gameObject()).Place({0.5f, 0.5f}, {}, {m.font * 3.0f, m.font * 2.0f});
    engine::SceneObject& local = BuildCard(body, kLocal, m);
    engine::SceneObject& cloud = BuildCard(body, kCloud, m);
    // The cards are pushed to opposite ends of the body, which leaves the middle free for "OR".
    // The device's card comes first in both layouts: on top when stacked, else on the left.
    if (m.stacked) {
        kit::RectOf(local).Place({0.5f, 0.0f}, {}, m.card);
        kit::RectOf(cloud).Place({0.5f, 1.0f}, {}, m.card);
    } else {
        kit::RectOf(local).Place({0.0f, 0.5f}, {}, m.card);
        kit::RectOf(cloud).Place({1.0f, 0.5f}, {}, m.card);
    }
    return popup;
}

}  // namespace

void BuildRestorePopup(engine::Scene& scene) {
    engine::SceneObject* object = scene.Find(game::object_paths::TutorialManager);
    auto* tutorial = object ? object->GetComponent<game::TutorialManager>() : nullptr;
    // Checked before the root object is created, so a scene without a tutorial gets no popup that
    // nobody could answer.
    if (!tutorial) {
        engine::Log::Error("restore popup left out: the scene has no tutorial");
        return;
    }
    engine::SceneObject& root = scene.CreateObject("RestorePopup");
    engine::SceneObject& land = kit::MakeCanvas(root, "LandScape", engine::CanvasOrientation::Landscape, kSortOrder);
    engine::SceneObject& port = kit::MakeCanvas(root, "Portrait", engine::CanvasOrientation::Portrait, kSortOrder);
    // The landscape copy is the first entry and the portrait copy the second.
    tutorial->RestorGameSavePop = {BuildCopy(land, "RestoreData", kLandscape).GetHandle(),
                                   BuildCopy(port, "RestoreDataPort", kPortrait).GetHandle()};

    const engine::Device& device = scene.GetEngine().GetDevice();
    // Both copies exist from the start, and just the canvas matching the device's orientation at
    // this moment is enabled.
    const bool landscape = game::OrientationRule::AtStart(device.orientation(), device.screen()) == game::ScreenCopy::Landscape;
    land.GetComponent<engine::Canvas>()->SetEnabled(landscape);
    port.GetComponent<engine::Canvas>()->SetEnabled(!landscape);
}

}  // namespace scenes
