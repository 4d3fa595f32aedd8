/*
 * Builds the five event cards for one orientation inside a given panel. BuildEventButtons chooses
 * the sizes, creates a row or a column and calls BuildButton for each face in table order. Each
 * card comes back as an EventButtonParts, which gives the caller the pieces to change when an
 * event opens or closes. The cards start closed, with the cover shown and the enter button hidden.
 */
#include "scenes/event_buttons.h"

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "scenes/ui_kit/labelled_button.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
using engine::Vec2;

// The object field becomes the name of the card in the scene, while name is the text on the card.
// They can differ, as in "Chinatown" and "China Town", so a new caption does not change the scene
// path.
struct EventFace {
    const char* object;
    const char* name;
    const char* icon;
};
// The order here is the order on screen and in the returned array, so moving an entry changes
// which event an index means.
constexpr EventFace kFaces[] = {{"Japan", "Japan", "\U0001F3EF"},
                                {"Italy", "Italy", "\U0001F6E5\uFE0F"},
                                {"ElectionDebate", "Election Debate", "\U0001FAA6"},
                                {"Russia", "Russia", "\U0001FA86"},
                                {"Chinatown", "China Town", "\U0001F409"}};
constexpr engine::Color kCardFace = engine::Color::FromBytes(64, 54, 84);
constexpr engine::Color kLockedCover = engine::Color::FromBytes(30, 26, 40, 225);

struct Metrics {
    Vec2 card;
    float icon;
    Vec2 button;
    float font;
};
// Five cards with four gaps of 12 take 5 * 204 + 48 = 1068 across in landscape. In portrait they
// take 5 * 168 + 48 = 888 down.
constexpr Metrics kLandscape{{204.0f, 420.0f}, 96.0f, {176.0f, 58.0f}, 22.0f};
constexpr Metrics kPortrait{{640.0f, 168.0f}, 110.0f, {200.0f, 60.0f}, 24.0f};

engine::Text& Line(engine::SceneObject& parent, const std::string& name, const std::string& text, Vec2 size, float font) {
    engine::Text& line = kit::MakeText(parent, name, text, size, font);
    line.SetBestFit(true);
    return line;
}

// Puts the texts in a content area and the enter button and cover directly on the card. This keeps
// those two out of the content's layout, so they can share one place.
EventButtonParts BuildButton(engine::SceneObject& list, const EventFace& face, const Metrics& m, bool portrait) {
    engine::Image& back = kit::MakePanel(list, face.object, m.card, kCardFace);
    back.SetCornerRadius(14.0f);
    engine::SceneObject& card = back.gameObject();
    // Landscape: icon, name, label and button stacked; portrait: the icon beside them.
    engine::SceneObject& content =
        portrait ? kit::MakeStretched(card, "Content", engine::Insets::All(12.0f))
                 : kit::MakeStretchedColumn(card, "Content", {12.0f, 12.0f, 12.0f, m.button.y + 24.0f}, kit::LayoutOptions{10.0f});
    if (portrait) {
        auto& row = content.AddComponent<engine::LayoutGroup>(engine::LayoutKind::Horizontal);
        row.SetSpacing(16.0f);
        row.SetChildAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    }
    Line(content, "Icon", face.icon, {m.icon, m.icon}, m.icon * 0.7f);
    // Portrait: the enter button and the cover take the card's right end, beside the texts.
    const float textWidth = portrait ? m.card.x - m.icon - m.button.x - 76.0f : m.card.x - 24.0f;
    engine::SceneObject& texts =
        portrait ? kit::MakeColumn(content, "Texts", {textWidth, m.card.y - 24.0f}, kit::LayoutOptions{6.0f}) : content;
    engine::Text& name = Line(texts, "Name", face.name, {textWidth, m.font * 1.5f}, m.font * 1.2f);
    name.SetBold(true);
    // Empty until the caller sets it. The box is 2.6 times the font size, 57.2 in landscape, which
    // leaves room for a second line.
    engine::Text& label = Line(texts, "Label", "", {textWidth, m.font * 2.6f}, m.font);
    label.SetColor(kit::palette::Accent);
    const Vec2 anchor = portrait ? Vec2{1.0f, 0.5f} : Vec2{0.5f, 1.0f};
    const Vec2 offset = portrait ? Vec2{-12.0f, 0.0f} : Vec2{0.0f, -12.0f};
    kit::LabelledButton enter = kit::MakeLabelledButton(card, "EnterBtn", "Enter", m.button, kit::palette::BarFill);
    kit::RectOf(enter.object).Place(anchor, offset, m.button);
    enter.label.SetFontSize(m.font);
    // Hidden while the cover shows. Both use the same anchor, offset and size, so opening an event
    // means showing this and hiding the cover together.
    enter.object.SetActive(false);

    // In the enter button's place while the event is closed.
    engine::Image& cover = kit::MakePanel(card, "Locked", m.button, kLockedCover);
    cover.SetCornerRadius(10.0f);
    kit::RectOf(cover.gameObject()).Place(anchor, offset, m.button);
    engine::Text& lockedText = Line(cover.gameObject(), "Text", "OPEN SOON", m.button, m.font);
    kit::RectOf(lockedText.gameObject()).SetStretch(engine::Insets::All(6.0f));
    lockedText.SetBold(true);
    // The values are matched to the fields by position. The last two are both texts, so swapping
    // them would still compile and would put the status on the cover.
    return {card, enter.object, enter.button, cover.gameObject(), lockedText, label};
}

}  // namespace

std::array<EventButtonParts, 5> BuildEventButtons(engine::SceneObject& panel, bool portrait) {
    const Metrics& m = portrait ? kPortrait : kLandscape;
    // The list copies the panel's sizeDelta as its own size, so the panel must have its size
    // before this call.
    engine::RectTransform& area = kit::RectOf(panel);
    engine::SceneObject& list = portrait ? kit::MakeColumn(panel, "Events", area.sizeDelta(), kit::LayoutOptions{12.0f})
                                         : kit::MakeRow(panel, "Events", area.sizeDelta(), kit::LayoutOptions{12.0f});
    // A braced list is evaluated from left to right, so the cards are added to the layout in the
    // order of kFaces. The array length of 5 is fixed in the return type, so a sixth event needs a
    // change there, in kFaces and here.
    return {BuildButton(list, kFaces[0], m, portrait), BuildButton(list, kFaces[1], m, portrait), BuildButton(list, kFaces[2], m, portrait),
            BuildButton(list, kFaces[3], m, portrait), BuildButton(list, kFaces[4], m, portrait)};
}

}  // namespace scenes
