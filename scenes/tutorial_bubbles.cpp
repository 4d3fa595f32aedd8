/*
 * Builds the tutorial of a scene: its texts, one speech bubble per step and orientation, and the
 * blockers over the bars. The texts come from a table or, if that fails, from a fallback with the
 * same number of steps, so the rest of the build does not care which it got. The tutorial
 * component is created first; buttons call it through a handle, and it receives handles to the
 * bubbles, texts, blockers and buttons to hide. The step number ties everything together, as it is
 * the index into each of its lists. The managers must exist beforehand, and the main screen and
 * game manager too if they are to be connected.
 */
#include "scenes/tutorial_bubbles.h"

#include <functional>
#include <set>
#include <span>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/net/table_reader.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/common/object_paths.h"
#include "game/common/orientation_rule.h"
#include "game/economy/game_manager.h"
#include "game/shell/tutorial_manager.h"
#include "scenes/data_folder.h"
#include "scenes/ui_kit/labelled_button.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
using engine::Vec2;
using TutorialHandle = engine::Handle<game::TutorialManager>;

// Above every screen and the offline offer, below the popups; the blockers above the bars and
// below every screen, so an open screen stays usable.
constexpr int kBubbleSortOrder = 35;
// Lower than the bubbles' 35, so the speech and its buttons stay in front of the darkened bars.
constexpr int kBlockerSortOrder = 15;

// Values are red, green, blue and, where given, alpha from 0 to 255; the blocker's 110 dims the
// bars without hiding them.
constexpr engine::Color kBubbleFace = engine::Color::FromBytes(250, 246, 236);
constexpr engine::Color kBubbleEdge = engine::Color::FromBytes(46, 38, 60, 235);
constexpr engine::Color kCharacterFace = engine::Color::FromBytes(242, 194, 48);
constexpr engine::Color kBlockerFace = engine::Color::FromBytes(0, 0, 0, 110);
constexpr engine::Color kSpeechText = engine::Color::FromBytes(30, 24, 40);
constexpr const char* kCharacterIcon = "\U0001F574";  // a man in a suit: the consigliere

// Steps closed by a tap on the character, and steps with a skip button.
const std::set<int> kTapSteps = {4, 5, 6, 7, 10};
// Step 10 is in both sets, so its bubble has a tappable character as well as a skip button; step
// 11 can be left from its bubble only by skipping.
const std::set<int> kSkipSteps = {10, 11};

// Sizes and placement of a bubble for one orientation. The character is square, so a single number
// gives its side.
struct Metrics {
    Vec2 bubble;
    Vec2 anchor;    // anchor and pivot of the bubble in the panel
    Vec2 position;  // from that anchor
    float character;
    float font;
};
// Landscape: bottom right, over the last card; portrait: above the menu bar.
constexpr Metrics kLandscape{{620.0f, 158.0f}, {1.0f, 1.0f}, {-16.0f, -16.0f}, 112.0f, 22.0f};
// The negative offset lifts the bubble from the panel's bottom edge to 12 units above the menu
// bar, and follows a change of the bar's height.
constexpr Metrics kPortrait{{696.0f, 196.0f}, {0.5f, 1.0f}, {0.0f, -(kit::kPortraitBottomBarHeight + 12.0f)}, 128.0f, 26.0f};

// The bars' areas: landscape the top strip above the cards; portrait the top bar with the
// launchers and the menu bar along the bottom.
struct BlockRect {
    // Serves as anchor and pivot with no offset, so {0.5, 0} hangs a block from the top edge and
    // {0.5, 1} stands it on the bottom one.
    Vec2 anchor;
    Vec2 size;
};
constexpr BlockRect kLandscapeBlocks[] = {{{0.5f, 0.0f}, {1280.0f, 100.0f}}};
constexpr BlockRect kPortraitBlocks[] = {{{0.5f, 0.0f}, {720.0f, 248.0f}}, {{0.5f, 1.0f}, {720.0f, kit::kPortraitBottomBarHeight}}};

// Accepts ASCII letters, digits and '_' only. The ranges are compared directly, so the result does
// not depend on the locale and bytes of a multi-byte character are refused.
bool IsPlainName(const std::string& name) {
    for (const char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return true;
}

// Like a direct call on the tutorial, but the handle is resolved when the click comes; once the
// component is gone the click has no effect.
std::function<void()> Call(TutorialHandle tutorial, std::function<void(game::TutorialManager&)> action) {
    return [tutorial, action = std::move(action)] {
        if (game::TutorialManager* t = tutorial.Get()) action(*t);
    };
}

// A panel that is drawn but lets taps through to whatever lies under it, so bubbles do not block
// the game they explain.
engine::Image& ClickThroughPanel(engine::SceneObject& parent, const std::string& name, Vec2 size, engine::Color colour) {
    engine::Image& image = kit::MakePanel(parent, name, size, colour);
    image.SetRaycastTarget(false);
    return image;
}

struct BubbleParts {
    engine::SceneObject* bubble = nullptr;
    engine::Text* text = nullptr;
};

// Builds the bubble of one step and returns the object and its speech text. The order in which
// children are made matters: for the talk step the skip button and the hint have to come before
// the character and the speech panel.
BubbleParts BuildBubble(engine::SceneObject& panel, int step, const TutorialTexts& texts, const Metrics& m, TutorialHandle tutorial) {
    const Vec2 size = m.bubble;
    engine::SceneObject& bubble = kit::MakeElement(panel, "Step" + std::to_string(step), size);
    kit::RectOf(bubble).Place(m.anchor, m.position, size);

    // The talk addresses its first two children by position: 0 the skip, 1 the hint.
    if (step == game::TutorialManager::kTalkStep) {
        kit::LabelledButton skip = kit::MakeLabelledButton(bubble, "SkipBtn", "Skip", {96.0f, 44.0f});
        skip.label.SetFontSize(m.font);
        // Sits above the bubble: its top is 52 units over the bubble's top edge and it is 44 high,
        // which leaves a gap of 8.
        kit::RectOf(skip.object).Place({1.0f, 0.0f}, {-8.0f, -52.0f}, {96.0f, 44.0f});
        skip.button.onClick().AddListener(Call(tutorial, [step](game::TutorialManager& t) { t.OnCloseTutoriaSkip(step); }));
        // Between the character's column and the skip button.
        const Vec2 hintSize{size.x - m.character - 12.0f - 96.0f - 8.0f - 12.0f, 44.0f};
        // In landscape the width is 620 - 112 - 12 - 96 - 8 - 12 = 380. The hint then spans 124 to
        // 504, and the skip button starts at 620 - 8 - 96 = 516, 12 units further right.
        engine::Image& hint = ClickThroughPanel(bubble, "Hint", hintSize, kBubbleEdge);
        hint.SetCornerRadius(12.0f);
        kit::RectOf(hint.gameObject()).Place({0.0f, 0.0f}, {m.character + 12.0f, -52.0f}, hintSize);
        engine::Text& hintText = kit::MakeText(hint.gameObject(), "Text", "\U0001F447 Spin again, or add 4 hours", hintSize, m.font);
        kit::RectOf(hintText.gameObject()).SetStretch({8.0f, 0.0f, 8.0f, 0.0f});
        hintText.SetBestFit(true);
    }

    engine::Image& character = kit::MakePanel(bubble, "Character", {m.character, m.character}, kCharacterFace);
    character.SetSprite("circle");
    // Low in the bubble, clear of the buttons at the bottom of the screens the bubbles show over.
    kit::RectOf(character.gameObject()).Place({0.0f, 1.0f}, {0.0f, 0.0f}, {m.character, m.character});
    // Only in these steps is the character a button. Elsewhere it stops catching taps, so the game
    // beneath it stays reachable.
    if (kTapSteps.contains(step)) {
        auto& button = character.gameObject().AddComponent<engine::Button>();
        button.SetTargetGraphic(character);
        // The step is captured by value, as the listener runs long after this function has
        // returned.
        button.onClick().AddListener(Call(tutorial, [step](game::TutorialManager& t) { t.OnCloseTutorialUsingChar(step); }));
    } else {
        character.SetRaycastTarget(false);
    }
    engine::Text& face = kit::MakeText(character.gameObject(), "Icon", kCharacterIcon, {m.character, m.character}, m.character * 0.6f);
    kit::RectOf(face.gameObject()).SetStretch();

    // What the character leaves free, less a gap of 12: 496 by 158 in landscape, 556 by 196 in
    // portrait.
    const Vec2 speechSize{size.x - m.character - 12.0f, size.y};
    engine::Image& speech = ClickThroughPanel(bubble, "SpeechBubble", speechSize, kBubbleFace);
    speech.SetCornerRadius(18.0f);
    kit::RectOf(speech.gameObject()).Place({1.0f, 0.5f}, {0.0f, 0.0f}, speechSize);
    // Leaves room for the speaker's line above. In landscape the height is 158 - 28.6 - 20 =
    // 109.4; standing 10 units off the bottom, the text begins at 38.6, while the speaker's line
    // ends at 8 + 28.6 = 36.6.
    const Vec2 textSize{speechSize.x - 32.0f, speechSize.y - m.font * 1.3f - 20.0f};
    // Created empty; the tutorial gets the messages in its own list and a handle to this text.
    engine::Text& text = kit::MakeText(speech.gameObject(), "Text", "", textSize, m.font);
    kit::RectOf(text.gameObject()).Place({0.0f, 1.0f}, {16.0f, -10.0f}, textSize);
    text.SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    text.SetWrap(engine::TextWrap::Wrap);
    // Shrinks a long message to fit the fixed box, since the bubble itself does not grow.
    text.SetBestFit(true);
    text.SetColor(kSpeechText);
    // After the text: the talk writes the first text of "SpeechBubble".
    engine::Text& speaker =
        kit::MakeText(speech.gameObject(), "Speaker", texts.speaker, {speechSize.x - 32.0f, m.font * 1.3f}, m.font * 0.8f);
    kit::RectOf(speaker.gameObject()).Place({0.0f, 0.0f}, {16.0f, 8.0f}, {speechSize.x - 32.0f, m.font * 1.3f});
    speaker.SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    speaker.SetColor(engine::Color::FromBytes(150, 110, 20));
    speaker.SetBold(true);

    // The talk step has received its skip button at the start; the second test keeps it from
    // getting another one.
    if (kSkipSteps.contains(step) && step != game::TutorialManager::kTalkStep) {
        kit::LabelledButton skip = kit::MakeLabelledButton(bubble, "SkipBtn", "Skip", {96.0f, 44.0f});
        skip.label.SetFontSize(m.font);
        kit::RectOf(skip.object).Place({1.0f, 0.0f}, {-8.0f, -52.0f}, {96.0f, 44.0f});
        skip.button.onClick().AddListener(Call(tutorial, [step](game::TutorialManager& t) { t.OnCloseTutoriaSkip(step); }));
    }
    return {&bubble, &text};
}

// Builds one blocker with a canvas for each orientation under a common root, so the tutorial can
// handle both through one handle.
engine::SceneObject& BuildBlocker(engine::Scene& scene, const std::string& name, bool landscape) {
    engine::SceneObject& root = scene.CreateObject(name);
    for (const bool portrait : {false, true}) {
        engine::SceneObject& canvas =
            kit::MakeCanvas(root, portrait ? "Portrait" : "LandScape",
                            portrait ? engine::CanvasOrientation::Portrait : engine::CanvasOrientation::Landscape, kBlockerSortOrder);
        // True for exactly one of the two canvases: with a landscape start the landscape canvas is
        // enabled and the portrait one disabled.
        canvas.GetComponent<engine::Canvas>()->SetEnabled(portrait != landscape);
        int index = 0;
        for (const BlockRect& block :
             portrait ? std::span<const BlockRect>(kPortraitBlocks) : std::span<const BlockRect>(kLandscapeBlocks)) {
            // Swallows the taps on the bars; the cards below stay free.
            engine::Image& image = kit::MakePanel(canvas, "Block" + std::to_string(index++), block.size, kBlockerFace);
            // Unlike the bubble's panels, this one keeps catching taps, which is what blocks the
            // bar.
            kit::RectOf(image.gameObject()).Place(block.anchor, {}, block.size);
        }
    }
    return root;
}

// Supplies as many steps as Parse demands, named "Step0", "Step1" and so on with empty messages,
// so lists indexed by step keep their full length.
TutorialTexts FallbackTexts() {
    TutorialTexts texts;
    texts.speaker = "Consigliere";
    for (size_t i = 0; i < game::TutorialManager::kSteps; ++i) texts.steps.push_back({"Step" + std::to_string(i), ""});
    return texts;
}

}  // namespace

// Requires exactly kSteps entries, each with a plain name used once. The first failed check ends
// the parse and the texts read so far are dropped.
engine::Result<TutorialTexts> TutorialTexts::Parse(std::string_view text, const std::string& source) {
    const auto root = engine::TableReader::Parse(text, source);
    TRY(root);
    TutorialTexts out;
    TRY(root->Text("speaker", out.speaker));
    engine::TableReader steps;
    TRY(root->List("steps", steps, engine::ListSize::Exactly(game::TutorialManager::kSteps)));
    std::set<std::string> names;
    for (size_t i = 0; i < steps.size(); ++i) {
        engine::TableReader step;
        TRY(steps.Item(i, step));
        Step parsed;
        TRY(step.Text("name", parsed.name));
        if (!IsPlainName(parsed.name)) return step.Fail("name", "must be letters, digits and '_'");
        // insert reports false in its second member when the name is already in the set.
        if (!names.insert(parsed.name).second) return step.Fail("name", "repeats \"" + parsed.name + "\"");
        TRY(step.Text("text", parsed.text));
        out.steps.push_back(std::move(parsed));
    }
    return out;
}

engine::Result<TutorialTexts> TutorialTexts::Read(const std::filesystem::path& file) {
    engine::Result<std::string> text = ReadTableText(file);
    if (!text) return engine::Status::Fail(text.message());
    return Parse(text.value(), file.string());
}

// Entry point for the shipped texts. A failed read is logged and replaced by the fallback, because
// the step logic and its buttons are wanted even when the words are missing.
void BuildTutorial(engine::Scene& scene) {
    engine::Result<TutorialTexts> texts = TutorialTexts::Read(DataFolder() / "texts" / "tutorial.json");
    if (!texts) {
        // The steps still run, with empty bubbles.
        engine::Log::Error("tutorial texts left out: " + texts.message());
        BuildTutorial(scene, FallbackTexts());
        return;
    }
    BuildTutorial(scene, *texts);
}

// Call this after the managers, the main screen and the game manager are built. Only the managers
// are indispensable: without them nothing is made, while a missing menu button costs a warning and
// a missing game manager just leaves its query unset.
void BuildTutorial(engine::Scene& scene, const TutorialTexts& texts) {
    engine::SceneObject* managers = scene.Find("Managers");
    if (!managers) {
        engine::Log::Error("tutorial left out: the scene has no \"Managers\"");
        return;
    }
    auto& tutorial = managers->AddChild("TutorialManager").AddComponent<game::TutorialManager>();
    // Needed before the bubbles, whose listeners capture it.
    const TutorialHandle handle = tutorial.GetHandle<game::TutorialManager>();
    // Both lists grow together, so a step's name and message share one index.
    for (const TutorialTexts::Step& step : texts.steps) {
        tutorial.tutorialName.push_back(step.name);
        tutorial.tutorialTextMessage.push_back(step.text);
    }

    const engine::Device& device = scene.GetEngine().GetDevice();
    // The starting orientation decides which canvases are enabled; both copies are always built,
    // so the other is there when it is needed.
    const bool landscape = game::OrientationRule::AtStart(device.orientation(), device.screen()) == game::ScreenCopy::Landscape;
    engine::SceneObject& root = scene.CreateObject("Tutorial");
    for (const bool portrait : {false, true}) {
        engine::SceneObject& canvas =
            kit::MakeCanvas(root, portrait ? "Portrait" : "LandScape",
                            portrait ? engine::CanvasOrientation::Portrait : engine::CanvasOrientation::Landscape, kBubbleSortOrder);
        canvas.GetComponent<engine::Canvas>()->SetEnabled(portrait != landscape);
        // No image: the panel lets every click through to the game.
        engine::SceneObject& panel = kit::MakeStretched(canvas, portrait ? "PanelPort" : "Panel");
        (portrait ? tutorial.tutorialPanelPort : tutorial.tutorialPanel) = panel.GetHandle();
        const Metrics& m = portrait ? kPortrait : kLandscape;
        // Runs in step order for both orientations, so entry n of the bubble and text lists
        // belongs to step n in each.
        for (size_t step = 0; step < texts.steps.size(); ++step) {
            const BubbleParts parts = BuildBubble(panel, static_cast<int>(step), texts, m, handle);
            (portrait ? tutorial.tutorialObjPort : tutorial.tutorialObj).push_back(parts.bubble->GetHandle());
            (portrait ? tutorial.textPortrait : tutorial.textLandScape).push_back(parts.text->GetHandle<engine::Text>());
        }
    }
    // The position in this list tells the blockers apart: entry 0 is "TutorialBlocker0", entry 1
    // "TutorialBlocker1".
    for (const char* name : {"TutorialBlocker0", "TutorialBlocker1"}) {
        tutorial.forcenotTap.push_back(BuildBlocker(scene, name, landscape).GetHandle());
    }

    // Hidden from a beginner until the tutorial reaches the spin wheel.
    for (const char* path :
         {"MainScreen/LandScape/WorldView/Menu/Bar/Entries/Empire", "MainScreen/Portrait/WorldViewPort/MenuPort/Panel/Entries/Empire"}) {
        // The paths name objects of the main screen, one per orientation. Renaming or moving an
        // entry there ends in the warning below, and that button then stays visible.
        if (engine::SceneObject* button = scene.Find(path)) tutorial.hidebuttons.push_back(button->GetHandle());
        else engine::Log::Warning(std::string("tutorial: no button to hide at ") + path);
    }

    if (engine::SceneObject* object = scene.Find(game::object_paths::GameManager)) {
        if (auto* gm = object->GetComponent<game::GameManager>()) {
            // Lets the game manager ask about a step without holding the tutorial itself. If the
            // tutorial no longer exists the answer is false, meaning not done.
            gm->tutorialStepDone = [handle](int32_t step) {
                const game::TutorialManager* t = handle.Get();
                return t && t->StepDone(step);
            };
        }
    }
}

}  // namespace scenes
