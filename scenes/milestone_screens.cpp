/*
 * Builds a world's milestone gallery, slide-in popup and big reward screen, each as a landscape
 * and a portrait copy, and wires them to the components that run them. BuildMilestones reads the
 * catalogue, sizes the gallery pages from it, then creates ten trackers, the all-businesses
 * component and the manager, handing each its widgets in both copies. The Build and Make helpers
 * return raw pointers for use during the build, while components and click listeners keep handles
 * that they check before use. AttachMilestoneMenu runs after BuildMilestones, because it looks up
 * the manager made there.
 */
#include "scenes/milestone_screens.h"

#include <limits>
#include <memory>
#include <mutex>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/net/table_reader.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "game/common/object_paths.h"
#include "game/common/orientation_rule.h"
#include "game/economy/generator_script.h"
#include "game/economy/main_generator_script.h"
#include "game/economy/money_manager.h"
#include "game/progression/milestone_catalogue.h"
#include "game/progression/unlock_gold_script.h"
#include "game/progression/unlock_manager.h"
#include "game/progression/unlock_master_scripts.h"
#include "game/progression/unlock_sript.h"
#include "scenes/data_folder.h"
#include "scenes/screen_frame.h"
#include "scenes/ui_kit/labelled_button.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/popup.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
using engine::Vec2;

constexpr int32_t kGalleryScreen = 16;
// Lower than kPopupSortOrder, so a milestone reached while the gallery is open still slides in on
// top of it.
constexpr int kGallerySortOrder = 20;
// Over the screens and the main screen's popups, under the loading overlay.
constexpr int kPopupSortOrder = 45;
// Trackers, menu entries and pages share the indices 0 to 9, and index 10, kTrackers itself,
// stands for all businesses together. That is why the loops over entries and pages run to
// kTrackers + 1.
constexpr size_t kTrackers = 10;
// Shared by the last menu entry, the all-businesses component and the big screen's trophy, so the
// three show the same picture.
constexpr const char* kAllIcon = "\U0001F3C6";
constexpr engine::Color kBlockFace = engine::Color::FromBytes(64, 54, 84);
constexpr engine::Color kEntryFace = engine::Color::FromBytes(64, 54, 84);
constexpr engine::Color kTagColour = engine::Color::FromBytes(230, 40, 40);

// Sizes of one orientation. The two constants below fill it by position, so a new or moved field
// must be changed in both of them as well.
struct Metrics {
    Vec2 window;
    Vec2 entry;       // a gallery menu entry
    int menuColumns;  // 1: a column beside the pages; more: a grid above them
    Vec2 page;
    Vec2 block;
    float font;
    Vec2 popup;  // the slide-in popup
    Vec2 bigScreen;
};
// The parts have to fit the window together. In landscape the menu column, an 8 gap and the page
// take 250 + 8 + 860 = 1118 of the 1180 - 40 = 1140 the content row is given.
constexpr Metrics kLandscape{{1180.0f, 680.0f}, {250.0f, 44.0f}, 1, {860.0f, 520.0f}, {92.0f, 92.0f}, 20.0f,
                             {560.0f, 110.0f},  {720.0f, 600.0f}};
constexpr Metrics kPortrait{{700.0f, 1100.0f}, {210.0f, 56.0f}, 3, {660.0f, 700.0f}, {100.0f, 100.0f}, 22.0f,
                            {660.0f, 130.0f},  {660.0f, 760.0f}};

// Uses the same device orientation and screen inputs that OrientationRule takes, so the choice of
// popup canvas rests on the shared rule and not on a width test made here.
bool LandscapeAtStart(const engine::Scene& scene) {
    const engine::Device& device = scene.GetEngine().GetDevice();
    return game::OrientationRule::AtStart(device.orientation(), device.screen()) == game::ScreenCopy::Landscape;
}

// ---- Tables -------------------------------------------------------------------------------

std::shared_ptr<const game::MilestoneCatalogue> LoadCatalogue() {
    // Every world scene reads the same lists; read them once per file.
    static std::mutex mutex;
    // Keyed by the file's path, so a different data folder gets its own entry. Only a successful
    // parse is stored: after a failure the next call reads the file again and logs again. A stored
    // catalogue stays for the life of the process, so later edits to the file are not picked up.
    static std::map<std::string, std::shared_ptr<const game::MilestoneCatalogue>> cache;
    const std::filesystem::path file = DataFolder() / "milestones" / "catalogue.json";
    // Held through the read and the parse, so two scenes built at once cannot both load the file;
    // the second waits and then finds the stored entry.
    const std::lock_guard lock(mutex);
    if (auto it = cache.find(file.string()); it != cache.end()) return it->second;
    engine::Result<std::string> text = ReadTableText(file);
    if (!text) {
        engine::Log::Error("milestones left out: " + text.message());
        return nullptr;
    }
    engine::Result<game::MilestoneCatalogue> parsed = game::MilestoneCatalogue::Parse(text.value(), file.string());
    if (!parsed) {
        engine::Log::Error("milestones left out: " + parsed.message());
        return nullptr;
    }
    // The catalogue is const because the cache and the master component of each scene share this
    // one object.
    auto catalogue = std::make_shared<const game::MilestoneCatalogue>(std::move(parsed).value());
    cache[file.string()] = catalogue;
    return catalogue;
}

// A list of whole numbers from 0 up, such as the diamond levels and amounts.
engine::Status ReadWholeList(const engine::TableReader& world, const char* key, std::vector<int32_t>& out) {
    engine::TableReader list;
    TRY(world.List(key, list));
    for (const auto& v : list.json()) {
        // The type is tested first, so the conversions to the right of it run on integers alone.
        // The range is checked in 64 bits, since narrowing first could turn a number that is too
        // large into a valid-looking one. For example 2147483647 passes and 2147483648 fails.
        if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > std::numeric_limits<int32_t>::max()) {
            return list.Fail("must hold whole numbers from 0 to 2147483647");
        }
        // Values are appended in file order and the vector is not cleared, so the caller passes an
        // empty one. After a failure it may hold the items before the bad one.
        out.push_back(static_cast<int32_t>(v.get<int64_t>()));
    }
    return engine::Status::Ok();
}

// The levels and amounts for one world. A failure here costs the diamonds alone: it is logged, an
// empty World is returned and the rest of the milestones are still built. Unlike the catalogue,
// this file is read on each call.
MilestoneDiamonds::World DiamondsOf(const std::string& world) {
    const std::filesystem::path file = DataFolder() / "milestones" / "diamonds.json";
    engine::Result<std::string> text = ReadTableText(file);
    // A read failure is turned into a failed parse result, so both kinds of error go through the
    // one check and the one log line below.
    engine::Result<MilestoneDiamonds> parsed =
        text ? MilestoneDiamonds::Parse(text.value(), file.string()) : engine::Result<MilestoneDiamonds>::Fail(text.message());
    if (!parsed) {
        engine::Log::Error("all-businesses diamonds left out: " + parsed.message());
        return {};
    }
    const auto it = parsed->worlds.find(world);
    // A world that the file doesn't list is a normal case and gets empty lists without a message.
    return it == parsed->worlds.end() ? MilestoneDiamonds::World{} : it->second;
}

// ---- Pieces -------------------------------------------------------------------------------

engine::Handle<engine::Text> TextHandle(engine::Text& text) { return text.GetHandle<engine::Text>(); }

// A gallery block: state children 0 (reached) and 1 (open) first, then the circles, the
// business's icon and the level.
engine::SceneObject& MakeBlock(engine::SceneObject& grid, size_t index, const Metrics& m) {
    engine::Image& face = kit::MakePanel(grid, "Block" + std::to_string(index), m.block, kBlockFace);
    face.SetCornerRadius(10.0f);
    engine::SceneObject& block = face.gameObject();
    // The button sits on the block's own face. The marks, circles, icon and level text laid over
    // it are taken out of raycasts, so that a press on them reaches the button.
    block.AddComponent<engine::Button>();
    const float s = m.block.x;
    // Puts a small mark in the top right corner, 2 units in from both edges. Both marks take the
    // same spot, so one of them should be active at a time.
    auto corner = [&](const char* name, const char* glyph) {
        engine::Text& mark = kit::MakeText(block, name, glyph, {s * 0.3f, s * 0.3f}, s * 0.2f);
        kit::RectOf(mark.gameObject()).Place({1.0f, 0.0f}, {-2.0f, 2.0f}, {s * 0.3f, s * 0.3f});
        mark.SetRaycastTarget(false);
        return &mark.gameObject();
    };
    // The order of these two calls fixes the child positions 0 and 1, so nothing may be added to
    // the block before them. A new block starts in the locked state, with the check mark hidden
    // and the lock showing.
    corner("Reached", "\u2705")->SetActive(false);
    corner("Open", "\U0001F512");
    for (const char* name : {"Active", "Deactivate"}) {
        engine::SceneObject& holder = kit::MakeStretched(block, name);
        // The big and small circles share a centre. With a side of 92 the big one starts at 5.5
        // and is 57 across, the small one starts at 11 and is 46 across, so both centre on 34.
        // Changing one size or offset means changing its partner.
        engine::SceneObject& big = kit::MakeElement(holder, "BigCircle", {s * 0.62f, s * 0.62f});
        kit::RectOf(big).Place({0.5f, 0.0f}, {0.0f, s * 0.06f}, {s * 0.62f, s * 0.62f});
        auto& image = big.AddComponent<engine::Image>(engine::Color::FromBytes(40, 32, 52), "circle");
        image.SetRaycastTarget(false);
    }
    engine::SceneObject& small = kit::MakeElement(block, "SmallCircle", {s * 0.5f, s * 0.5f});
    kit::RectOf(small).Place({0.5f, 0.0f}, {0.0f, s * 0.12f}, {s * 0.5f, s * 0.5f});
    small.AddComponent<engine::Image>(engine::Color::FromBytes(90, 80, 104), "circle").SetRaycastTarget(false);
    engine::SceneObject& icon = kit::MakeStretched(small, "Icon", engine::Insets::All(s * 0.07f));
    icon.AddComponent<engine::Image>(engine::Color::White()).SetRaycastTarget(false);
    // Fills the strip under the circles. With a side of 92 the big circle ends near 62.6, and this
    // text runs from about 64.2 to 90.
    engine::Text& level = kit::MakeText(block, "Text", "", {s, s * 0.28f}, s * 0.2f);
    kit::RectOf(level.gameObject()).Place({0.5f, 1.0f}, {0.0f, -2.0f}, {s, s * 0.28f});
    level.SetRaycastTarget(false);
    level.SetBestFit(true);
    return block;
}

// The parts of one page that are filled in later. The blocks are handles already, because whole
// vectors of them are handed to the trackers.
struct PageCopy {
    engine::SceneObject* page = nullptr;
    engine::Text* label = nullptr;
    engine::Text* reward = nullptr;
    std::vector<engine::Handle<engine::SceneObject>> blocks;
};

// One page is a header row with the next milestone above a scrolling grid of blocks. The index
// names the page and decides whether it starts visible; an empty title is filled in by
// BuildMilestones, which finds the text by the path "Next/Name", so those two names must stay as
// they are.
PageCopy MakePage(engine::SceneObject& pages, size_t index, const std::string& title, size_t blocks, const Metrics& m) {
    PageCopy copy;
    engine::SceneObject& page =
        kit::MakeColumn(pages, "Page" + std::to_string(index), m.page,
                        kit::LayoutOptions{8.0f, {}, engine::HorizontalAlignment::Center, engine::VerticalAlignment::Top});
    copy.page = &page;
    engine::SceneObject& next =
        kit::MakeRow(page, "Next", {m.page.x, 40.0f},
                     kit::LayoutOptions{12.0f, {}, engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle});
    engine::Text& name = kit::MakeText(next, "Name", title, {m.page.x * 0.4f, 36.0f}, m.font + 2.0f);
    name.SetBold(true);
    name.SetBestFit(true);
    name.SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    // The four texts take 0.4, 0.22, 0.12 and 0.2 of the width, plus three gaps of 12. In portrait
    // that is 620.4 + 36 = 656.4 of 660, so there is almost no room to widen one of them.
    kit::MakeText(next, "NextCaption", "Next at level", {m.page.x * 0.22f, 36.0f}, m.font).SetBestFit(true);
    copy.label = &kit::MakeText(next, "Level", "", {m.page.x * 0.12f, 36.0f}, m.font + 2.0f);
    copy.label->SetColor(kit::palette::Accent);
    copy.reward = &kit::MakeText(next, "Reward", "", {m.page.x * 0.2f, 36.0f}, m.font + 2.0f);
    copy.reward->SetColor(kit::palette::Accent);
    copy.reward->SetBestFit(true);

    // The 48 taken off is the header row's 40 and the column's gap of 8, which leaves 520 - 48 =
    // 472 for scrolling in landscape.
    const Vec2 scrollSize{m.page.x, m.page.y - 48.0f};
    engine::SceneObject& scroll = kit::MakeElement(page, "Scroll", scrollSize);
    auto& view = scroll.AddComponent<engine::ScrollView>(engine::ScrollAxis::Vertical);
    // The height starts at zero because the layout group fits it to the rows of blocks, and the
    // scroll view takes this grid as its content.
    engine::SceneObject& grid = kit::MakeElement(scroll, "Grid", {scrollSize.x, 0.0f});
    auto& layout = grid.AddComponent<engine::LayoutGroup>(engine::LayoutKind::Grid);
    layout.SetCellSize(m.block);
    layout.SetColumns(0);
    layout.SetSpacing(Vec2{8.0f, 8.0f});
    layout.SetPadding(engine::Insets::All(6.0f));
    layout.SetChildAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Top);
    layout.SetFit(engine::LayoutFit::Height);
    view.SetContent(grid);
    for (size_t i = 0; i < blocks; ++i) copy.blocks.push_back(MakeBlock(grid, i, m).GetHandle());
    // The pages lie on top of each other, so just the first one starts active. The menu entries
    // keep it to one page at a time from then on.
    page.SetActive(index == 0);
    return copy;
}

struct EntryCopy {
    engine::SceneObject* entry = nullptr;
    engine::Image* icon = nullptr;
    engine::Text* name = nullptr;
    engine::SceneObject* tag = nullptr;  // "next": shown while the page has milestones left
};

EntryCopy MakeMenuEntry(engine::SceneObject& menu, size_t index, const Metrics& m) {
    EntryCopy copy;
    engine::Image& face = kit::MakePanel(menu, "Entry" + std::to_string(index), m.entry, kEntryFace);
    face.SetCornerRadius(8.0f);
    engine::SceneObject& entry = face.gameObject();
    entry.AddComponent<engine::Button>();
    copy.entry = &entry;
    engine::SceneObject& row = kit::MakeStretched(entry, "Content", {6.0f, 4.0f, 6.0f, 4.0f});
    auto& group = row.AddComponent<engine::LayoutGroup>(engine::LayoutKind::Horizontal);
    group.SetSpacing(6.0f);
    group.SetChildAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    // Leaves 5 units above and below the icon: 34 in a landscape entry 44 high, 46 in a portrait
    // one 56 high.
    const float iconSize = m.entry.y - 10.0f;
    engine::SceneObject& icon = kit::MakeElement(row, "Icon", {iconSize, iconSize});
    copy.icon = &icon.AddComponent<engine::Image>(engine::Color::White());
    copy.icon->SetRaycastTarget(false);
    // The 64 taken off keeps the name clear of the "next" tag. In landscape the name is 250 - 34 -
    // 64 = 152 wide and ends at 6 + 34 + 6 + 152 = 198, while the tag starts at 250 - 2 - 44 =
    // 204.
    copy.name = &kit::MakeText(row, "Name", "", {m.entry.x - iconSize - 64.0f, m.entry.y - 8.0f}, m.font);
    copy.name->SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    copy.name->SetBestFit(true);
    copy.name->SetRaycastTarget(false);
    // A child of the entry and not of the row, so the horizontal layout doesn't move it out of the
    // corner.
    engine::Image& tag = kit::MakePanel(entry, "Next", {44.0f, 18.0f}, kTagColour);
    tag.SetCornerRadius(6.0f);
    tag.SetRaycastTarget(false);
    kit::RectOf(tag.gameObject()).Place({1.0f, 0.0f}, {-2.0f, 2.0f}, {44.0f, 18.0f});
    kit::MakeText(tag.gameObject(), "Text", "next", {44.0f, 18.0f}, 13.0f).SetRaycastTarget(false);
    copy.tag = &tag.gameObject();
    return copy;
}

// Entry i opens page i. The two vectors are filled in the same loop, so their indices agree.
struct GalleryCopy {
    engine::Text* counter = nullptr;
    engine::Text* sub = nullptr;
    std::vector<EntryCopy> entries;  // ten businesses, then all of them
    std::vector<PageCopy> pages;
};

// Fills one orientation's panel with the window, the counters, the menu and the pages. It needs
// kTrackers + 1 block counts in page order, since blocks[i] is read without a bounds check. Called
// once per orientation with the same counts, so both copies have matching pages and blocks.
GalleryCopy BuildGalleryCopy(const ScreenFrame& frame, const ScreenCopy& screen, const std::vector<size_t>& blocks) {
    const Metrics& m = screen.portrait ? kPortrait : kLandscape;
    GalleryCopy copy;
    kit::Popup window = kit::MakePopup(screen.panel, "Window", "Milestones", m.window, kit::PopupStart::Shown);
    // Closing has to go through the screen frame instead of the popup's own handling. The old
    // listeners are removed before the new one is added; the other way round the new one would go
    // too.
    window.close.button.onClick().RemoveAllListeners();
    window.close.button.onClick().AddListener(CloseScreen(frame));
    engine::SceneObject& head =
        kit::MakeRow(window.body, "Head", {m.window.x - 40.0f, 36.0f},
                     kit::LayoutOptions{16.0f, {}, engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle});
    copy.counter = &kit::MakeText(head, "Counter", "", {140.0f, 34.0f}, m.font + 4.0f);
    copy.counter->SetBold(true);
    copy.counter->SetColor(kit::palette::Accent);
    copy.sub = &kit::MakeText(head, "Sub", "", {m.window.x - 220.0f, 34.0f}, m.font);
    copy.sub->SetBestFit(true);
    copy.sub->SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);

    const bool column = m.menuColumns == 1;
    const size_t entries = kTrackers + 1;
    // Rounds up, so a partly filled last row still gets its height. With 11 entries in 3 columns
    // this is (11 + 3 - 1) / 3 = 4 rows, and the portrait menu is 4 * (56 + 6) = 248 high.
    const auto menuRows = static_cast<float>((entries + static_cast<size_t>(m.menuColumns) - 1) / static_cast<size_t>(m.menuColumns));
    const Vec2 menuSize = column ? Vec2{m.entry.x, m.page.y} : Vec2{m.window.x - 40.0f, menuRows * (m.entry.y + 6.0f)};
    // Side by side the content is as high as a page. Stacked, it is the menu, the page and the gap
    // of 8: 248 + 700 + 8 = 956 in portrait, inside the window's 1100.
    const Vec2 contentSize = column ? Vec2{m.window.x - 40.0f, m.page.y} : Vec2{m.window.x - 40.0f, menuSize.y + m.page.y + 8.0f};
    kit::LayoutOptions options{8.0f, {}, engine::HorizontalAlignment::Center, engine::VerticalAlignment::Top};
    engine::SceneObject& content =
        column ? kit::MakeRow(window.body, "Content", contentSize, options) : kit::MakeColumn(window.body, "Content", contentSize, options);
    engine::SceneObject& menu = column ? kit::MakeColumn(content, "Menu", menuSize, kit::LayoutOptions{4.0f})
                                       : kit::MakeGrid(content, "Menu", menuSize, m.entry, m.menuColumns, kit::LayoutOptions{6.0f});
    engine::SceneObject& pages = kit::MakeElement(content, "Pages", m.page);
    for (size_t i = 0; i < entries; ++i) {
        copy.entries.push_back(MakeMenuEntry(menu, i, m));
        copy.pages.push_back(MakePage(pages, i, i < kTrackers ? "" : "All Businesses", blocks[i], m));
        // All pages get the same top left corner and size, so switching between them is a matter
        // of which one is active.
        kit::RectOf(*copy.pages.back().page).Place({0.0f, 0.0f}, {}, m.page);
    }
    // The last entry has no tracker, so its name and icon are set here. The ten before it stay
    // blank until the manager, which receives their texts and images, fills them.
    copy.entries.back().name->SetText("All Businesses");
    copy.entries.back().icon->SetSprite(kAllIcon);
    return copy;
}

// The slide-in popup of one orientation, with where it rests and where its slide starts.
struct PopupCopy {
    engine::SceneObject* popup = nullptr;
    engine::SceneObject* rest = nullptr;
    engine::SceneObject* start = nullptr;
};

// Builds the popup and two invisible markers on one canvas. The three share an anchor and a size,
// so a marker's position can be used for the popup as it is.
PopupCopy BuildPopupCopy(engine::SceneObject& canvas, bool portrait) {
    const Metrics& m = portrait ? kPortrait : kLandscape;
    const Vec2 screen = portrait ? engine::Canvas::kPortraitSize : engine::Canvas::kLandscapeSize;
    // Above the portrait menu bar; in landscape over the bottom of the cards.
    const float restY = screen.y - m.popup.y - (portrait ? kit::kPortraitBottomBarHeight + 16.0f : 24.0f);
    PopupCopy copy;
    const std::string suffix = portrait ? "Port" : "";
    copy.rest = &kit::MakeElement(canvas, "RefRest" + suffix, m.popup);
    kit::RectOf(*copy.rest).Place({0.5f, 0.0f}, {0.0f, restY}, m.popup);
    // Starts 8 units below the bottom edge of the screen, so the popup is fully out of sight at
    // the beginning of its slide.
    copy.start = &kit::MakeElement(canvas, "RefStart" + suffix, m.popup);
    kit::RectOf(*copy.start).Place({0.5f, 0.0f}, {0.0f, screen.y + 8.0f}, m.popup);

    engine::Image& face = kit::MakePanel(canvas, "UnlockPopup" + suffix, m.popup, kit::palette::Panel);
    face.SetCornerRadius(16.0f);
    face.SetRaycastTarget(false);
    engine::SceneObject& popup = face.gameObject();
    kit::RectOf(popup).Place({0.5f, 0.0f}, {0.0f, restY}, m.popup);
    auto& group = popup.AddComponent<engine::CanvasGroup>();
    // The popup appears during play over the cards, so touches on it have to pass through to what
    // lies underneath.
    group.SetBlocksRaycasts(false);
    // A margin of 10 above and below: 90 in the landscape popup, which is 110 high.
    const float circle = m.popup.y - 20.0f;
    engine::SceneObject& ring = kit::MakeElement(popup, "CircleIcon", {circle, circle});
    kit::RectOf(ring).Place({0.0f, 0.5f}, {12.0f, 0.0f}, {circle, circle});
    ring.AddComponent<engine::Image>(kit::palette::Accent, "circle");
    engine::SceneObject& icon = kit::MakeStretched(ring, "Icon", engine::Insets::All(circle * 0.14f));
    icon.AddComponent<engine::Image>(engine::Color::White());
    // The circle's left margin of 12, the circle and a gap of 16. In landscape the text starts at
    // 90 + 28 = 118 and is 560 - 118 - 16 = 426 wide; the title takes 11 to 55 and the line under
    // it 55 to 99.
    const float textX = circle + 28.0f;
    const Vec2 line{m.popup.x - textX - 16.0f, m.popup.y * 0.4f};
    engine::Text& title = kit::MakeText(popup, "Title", "", line, m.font + 6.0f);
    kit::RectOf(title.gameObject()).Place({0.0f, 0.0f}, {textX, m.popup.y * 0.1f}, line);
    title.SetBold(true);
    title.SetBestFit(true);
    title.SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    engine::Text& text = kit::MakeText(popup, "Text", "", line, m.font + 2.0f);
    kit::RectOf(text.gameObject()).Place({0.0f, 0.0f}, {textX, m.popup.y * 0.5f}, line);
    text.SetColor(kit::palette::Accent);
    text.SetBestFit(true);
    text.SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    copy.popup = &popup;
    return copy;
}

// The big reward screen: "CongratsBigBg" with its parts by position (4 and 9 show for diamonds,
// 5 and 6 hold a doubling's title and value, 7 and 8 the diamonds' amount and title) and the button.
engine::SceneObject& BuildBigScreen(engine::SceneObject& canvas, bool portrait, engine::Handle<game::UnlockManager> manager) {
    const Metrics& m = portrait ? kPortrait : kLandscape;
    engine::SceneObject& screen = kit::MakeStretched(canvas, portrait ? "CongratsPopupPort" : "CongratsPopup");
    kit::MakeBackdrop(screen, "Dim", kit::palette::Dim);
    engine::Image& bgFace = kit::MakePanel(screen, "CongratsBigBg", m.bigScreen, kit::palette::Panel);
    bgFace.SetCornerRadius(24.0f);
    engine::SceneObject& bg = bgFace.gameObject();
    kit::RectOf(bg).Place({0.5f, 0.5f}, {}, m.bigScreen);
    const float w = m.bigScreen.x;
    const float h = m.bigScreen.y;
    auto place = [&](engine::SceneObject& o, float y, Vec2 size) { kit::RectOf(o).Place({0.5f, 0.0f}, {0.0f, y}, size); };
    // Adds a centred line to the panel and returns it for further styling. Each call appends a
    // child, so the order of the calls below sets the positions that the numbering relies on; a
    // new part belongs after the existing ones.
    auto text = [&](const char* name, const std::string& value, float y, float size, engine::Color colour) -> engine::Text& {
        engine::Text& t = kit::MakeText(bg, name, value, {w - 60.0f, size * 1.5f}, size);
        place(t.gameObject(), y, {w - 60.0f, size * 1.5f});
        t.SetColor(colour);
        t.SetBestFit(true);
        return t;
    };
    // 0 to 3: what every reward shows.
    engine::SceneObject& glow = kit::MakeElement(bg, "Glow", {h * 0.42f, h * 0.42f});
    place(glow, h * 0.18f, {h * 0.42f, h * 0.42f});
    glow.AddComponent<engine::Image>(engine::Color::FromBytes(242, 194, 48, 70), "circle");
    text("Header", "Congratulations, Boss!", h * 0.04f, m.font + 12.0f, kit::palette::Accent).SetBold(true);
    engine::SceneObject& trophy = kit::MakeElement(bg, "Trophy", {h * 0.3f, h * 0.3f});
    place(trophy, h * 0.24f, {h * 0.3f, h * 0.3f});
    trophy.AddComponent<engine::Image>(engine::Color::White(), kAllIcon);
    text("Ribbon", "Every business at once", h * 0.56f, m.font, kit::palette::TextLight);
    // 4 to 9.
    engine::SceneObject& diamond = kit::MakeElement(bg, "Diamond", {h * 0.14f, h * 0.14f});
    kit::RectOf(diamond).Place({1.0f, 0.0f}, {-w * 0.16f, h * 0.3f}, {h * 0.14f, h * 0.14f});
    diamond.AddComponent<engine::Image>(engine::Color::White(), "\U0001F48E");
    // A doubling's lines and the diamonds' lines share the same heights, 0.62 and 0.7 of the
    // panel, so the two sets would overprint if both held text. All four start empty.
    text("Title", "", h * 0.62f, m.font + 10.0f, kit::palette::TextLight).SetBold(true);
    text("Value", "", h * 0.7f, m.font + 8.0f, kit::palette::Accent);
    text("Amount", "", h * 0.7f, m.font + 14.0f, kit::palette::Accent).SetBold(true);
    text("GoldTitle", "", h * 0.62f, m.font + 10.0f, kit::palette::TextLight).SetBold(true);
    // Starts right where the amount ends. In landscape the amount begins at 420 and is 34 * 1.5 =
    // 51 high, which gives 471, and 0.785 * 600 is 471 too.
    text("DiamondsLabel", "Diamonds", h * 0.785f, m.font, kit::palette::TextLight);
    kit::LabelledButton collect = kit::MakeLabelledButton(bg, "CollectBtn", "Collect", {220.0f, 60.0f});
    kit::RectOf(collect.object).Place({0.5f, 1.0f}, {0.0f, -20.0f}, {220.0f, 60.0f});
    // Holds a handle and not a pointer, so a press after the manager is gone does nothing.
    collect.button.onClick().AddListener([manager] {
        if (game::UnlockManager* m2 = manager.Get()) m2->OnCloseGoldRewardScreen();
    });
    return screen;
}

}  // namespace

// Takes an object with one member per world. One faulty world fails the whole file, so a caller
// gets either a full table or an error that comes from the reader of the faulty part.
engine::Result<MilestoneDiamonds> MilestoneDiamonds::Parse(std::string_view text, const std::string& source) {
    const auto root = engine::TableReader::Parse(text, source);
    TRY(root);
    MilestoneDiamonds diamonds;
    for (auto it = root->json().begin(); it != root->json().end(); ++it) {
        const std::string name = it.key();
        engine::TableReader world;
        TRY(root->Object(name, world));
        World w;
        TRY(ReadWholeList(world, "levels", w.levels));
        TRY(ReadWholeList(world, "diamonds", w.amounts));
        // Level i is paired with amount i, so lists of different length cannot be matched up.
        // Levels 25, 50 with diamonds 5, 10 pass; with diamonds 5 alone the parse fails.
        if (w.levels.size() != w.amounts.size()) return world.Fail("diamonds", "must have one amount per level");
        diamonds.worlds.emplace(name, std::move(w));
    }
    return diamonds;
}

// The generator cards must be in the scene already. Both early returns come before anything is
// created, so a world without cards or catalogue is left as it was. Later steps depend on earlier
// ones: block counts size the galleries, the galleries supply widgets to the trackers, and the
// manager needs the trackers.
void BuildMilestones(engine::Scene& scene, game::MoneyManager& wallet) {
    engine::SceneObject* generatorsObject = scene.Find(game::object_paths::Generators);
    auto* generators = generatorsObject ? generatorsObject->GetComponent<game::MainGeneratorScript>() : nullptr;
    if (!generators) {
        engine::Log::Warning("no milestones: the world has no generator cards");
        return;
    }
    std::shared_ptr<const game::MilestoneCatalogue> catalogue = LoadCatalogue();
    // Silent, because LoadCatalogue has logged the reason.
    if (!catalogue) return;
    const auto mainGen = generators->GetHandle<game::MainGeneratorScript>();
    const auto walletHandle = wallet.GetHandle<game::MoneyManager>();

    engine::SceneObject& unlocks = scene.CreateObject("Unlocks");
    auto& master = unlocks.AddChild("UnlockMaster").AddComponent<game::UnlockMasterScripts>();
    master.mainName = mainGen;
    master.catalogue = catalogue;
    const auto masterHandle = master.GetHandle<game::UnlockMasterScripts>();

    // One gallery block per row, so the page of each tracker has its list's length.
    std::vector<size_t> blocks;
    // The bound is inclusive: the last pass, with kTrackers, counts the rows for all businesses.
    // The catalogue is asked by the scene's name, while the diamonds further down are looked up by
    // the wallet's world name.
    for (int32_t g = 0; g <= static_cast<int32_t>(kTrackers); ++g) {
        blocks.push_back(catalogue->Select(scene.name(), g).size());
    }

    const ScreenFrame frame = MakeScreenFrame(scene, "GalleryScreen", "GalleryPanel", kGallerySortOrder);
    const GalleryCopy land = BuildGalleryCopy(frame, frame.landscape, blocks);
    const GalleryCopy port = BuildGalleryCopy(frame, frame.portrait, blocks);

    std::vector<engine::Handle<game::UnlockSript>> trackers;
    engine::SceneObject* cards = scene.Find(game::object_paths::GeneratorsLandScape);
    for (size_t i = 0; i < kTrackers; ++i) {
        auto& tracker = unlocks.AddChild("Unlock_" + std::to_string(i)).AddComponent<game::UnlockSript>();
        tracker.masterScript = masterHandle;
        tracker.moneymanager = walletHandle;
        tracker.mainGen = mainGen;
        tracker.num_generator = static_cast<int32_t>(i);
        // Both copies of page i go to tracker i, so landscape and portrait can be updated together
        // and show the same state after a rotation.
        tracker.nameblocks = land.pages[i].blocks;
        tracker.nameblocksPorts = port.pages[i].blocks;
        tracker.labelMain = TextHandle(*land.pages[i].label);
        tracker.labelMainPort = TextHandle(*port.pages[i].label);
        tracker.textNumMultiplier = TextHandle(*land.pages[i].reward);
        tracker.textNumMultiplierPort = TextHandle(*port.pages[i].reward);
        tracker.mainUnlockBtn = land.entries[i].tag->GetHandle();
        tracker.mainUnlockBtn_Port = port.entries[i].tag->GetHandle();
        const auto handle = tracker.GetHandle<game::UnlockSript>();
        trackers.push_back(handle);
        // The card's milestone bar follows its tracker.
        engine::SceneObject* cardObject = cards ? cards->Child(i) : nullptr;
        // A tracker is made for each of the ten places even where the world has no such card; just
        // the link from card to tracker is left out then.
        if (auto* card = cardObject ? cardObject->GetComponent<game::GeneratorScript>() : nullptr) {
            // Reads the tracker at the time of the call, so the card sees its current levels. If
            // the tracker is gone the card gets a default value with no levels.
            card->getNumLevels = [handle] {
                const game::UnlockSript* t = handle.Get();
                return t ? game::MilestoneLevels{t->numLevels, t->OnDoneUnlock} : game::MilestoneLevels{};
            };
        }
        // A world may have fewer than ten names; the remaining pages keep their blank title.
        if (i < generators->genNamesString.size()) {
            land.pages[i].page->Find("Next/Name")->GetComponent<engine::Text>()->SetText(generators->genNamesString[i]);
            port.pages[i].page->Find("Next/Name")->GetComponent<engine::Text>()->SetText(generators->genNamesString[i]);
        }
    }

    auto& gold = unlocks.AddChild("UnlockGold").AddComponent<game::UnlockGoldScript>();
    gold.masterScript = masterHandle;
    gold.moneymanager = walletHandle;
    gold.mainGen = mainGen;
    // May be empty, when the file failed or the world isn't in it. The all-businesses component is
    // built either way.
    const MilestoneDiamonds::World diamonds = DiamondsOf(wallet.worldName);
    gold.numLevelGoldReward = diamonds.levels;
    gold.numGoldReward = diamonds.amounts;
    gold.iconSprite = kAllIcon;
    // Index kTrackers picks the last page and entry, the ones built as "All Businesses".
    gold.nameblocks = land.pages[kTrackers].blocks;
    gold.nameblocksPort = port.pages[kTrackers].blocks;
    gold.labelMain = TextHandle(*land.pages[kTrackers].label);
    gold.labelMainPort = TextHandle(*port.pages[kTrackers].label);
    gold.textNumMultiplier = TextHandle(*land.pages[kTrackers].reward);
    gold.textNumMultiplierPort = TextHandle(*port.pages[kTrackers].reward);
    gold.mainUnlockBtn = land.entries[kTrackers].tag->GetHandle();
    gold.mainUnlockBtn_Port = port.entries[kTrackers].tag->GetHandle();
    const auto goldHandle = gold.GetHandle<game::UnlockGoldScript>();

    // A menu entry shows its page in both copies and fills it from the save.
    const size_t pageCount = kTrackers + 1;
    for (size_t i = 0; i < pageCount; ++i) {
        std::vector<engine::Handle<engine::SceneObject>> allPages;
        for (size_t p = 0; p < pageCount; ++p) {
            // Landscape and portrait are added in turn, so handles 2p and 2p + 1 both belong to
            // page p. The listener below relies on this through k / 2: entry 3 activates handles 6
            // and 7 and hides the other twenty.
            allPages.push_back(land.pages[p].page->GetHandle());
            allPages.push_back(port.pages[p].page->GetHandle());
        }
        // The last entry has no tracker and gets an empty handle, so its listener skips the
        // tracker and refreshes the all-businesses page instead.
        const engine::Handle<game::UnlockSript> tracker = i < kTrackers ? trackers[i] : engine::Handle<game::UnlockSript>();
        auto open = [allPages, i, tracker, goldHandle] {
            for (size_t k = 0; k < allPages.size(); ++k) {
                if (engine::SceneObject* page = allPages[k].Get()) page->SetActive(k / 2 == i);
            }
            // The page is made active first and then refreshed, and the refresh covers this page
            // alone.
            if (game::UnlockSript* t = tracker.Get()) t->CheckGalleryUnlock();
            if (game::UnlockGoldScript* g = goldHandle.Get(); g && i == kTrackers) g->CheckGalleryUnlock();
        };
        land.entries[i].entry->GetComponent<engine::Button>()->onClick().AddListener(open);
        port.entries[i].entry->GetComponent<engine::Button>()->onClick().AddListener(open);
    }

    engine::SceneObject* managersObject = scene.Find("Managers");
    // Reuses the object if another screen has made it, so there is one "Managers" parent whatever
    // the build order.
    if (!managersObject) managersObject = &scene.CreateObject("Managers");
    auto& manager = managersObject->AddChild("UnlockManager").AddComponent<game::UnlockManager>();
    manager.mainGen = mainGen;
    manager.moneymanager = walletHandle;
    manager.allUnlock = trackers;
    manager.goldunlock = goldHandle;
    manager.textTotalUnlockedGallery = TextHandle(*land.counter);
    manager.textTotalUnlockedGalleryPort = TextHandle(*port.counter);
    manager.textGallerySub = TextHandle(*land.sub);
    manager.textGallerySubPort = TextHandle(*port.sub);
    // Index i in these lists is tracker i. The eleventh entry is left out, as its name and icon
    // are fixed when the gallery is built.
    for (size_t i = 0; i < kTrackers; ++i) {
        manager.mainbtnIcon.push_back(land.entries[i].icon->GetHandle<engine::Image>());
        manager.mainbtnIcon_Portrait.push_back(port.entries[i].icon->GetHandle<engine::Image>());
        manager.mainbtnName.push_back(TextHandle(*land.entries[i].name));
        manager.mainbtnName_Portrait.push_back(TextHandle(*port.entries[i].name));
    }
    const auto managerHandle = manager.GetHandle<game::UnlockManager>();

    engine::SceneObject& popups = scene.CreateObject("MilestonePopups");
    engine::SceneObject& popupLand = kit::MakeCanvas(popups, "LandScape", engine::CanvasOrientation::Landscape, kPopupSortOrder);
    engine::SceneObject& popupPort = kit::MakeCanvas(popups, "Portrait", engine::CanvasOrientation::Portrait, kPopupSortOrder);
    const bool landscape = LandscapeAtStart(scene);
    // Exactly one of the two canvases starts enabled, so the popups are not drawn twice.
    popupLand.GetComponent<engine::Canvas>()->SetEnabled(landscape);
    popupPort.GetComponent<engine::Canvas>()->SetEnabled(!landscape);
    const PopupCopy smallLand = BuildPopupCopy(popupLand, false);
    const PopupCopy smallPort = BuildPopupCopy(popupPort, true);
    manager.objPopup = smallLand.popup->GetHandle();
    manager.objPopupPort = smallPort.popup->GetHandle();
    manager.refLand = smallLand.rest->GetHandle();
    manager.refPort = smallPort.rest->GetHandle();
    manager.refLandBot = smallLand.start->GetHandle();
    manager.refPortBot = smallPort.start->GetHandle();
    // Comes after the manager exists, because the Collect button needs its handle.
    manager.objGoldPopup = BuildBigScreen(popupLand, false, managerHandle).GetHandle();
    manager.objGoldPopupPort = BuildBigScreen(popupPort, true, managerHandle).GetHandle();
}

// Adds the unlocked counter to the main menu's two "Milestones" entries and makes them refresh the
// gallery. It needs the main screen built as well as the milestones. Call it once per scene, since
// each call adds another counter and another listener.
void AttachMilestoneMenu(engine::Scene& scene) {
    engine::SceneObject* managerObject = scene.Find(game::object_paths::UnlockManager);
    auto* manager = managerObject ? managerObject->GetComponent<game::UnlockManager>() : nullptr;
    // A world built without milestones has no manager, and its menu entries are left alone.
    if (!manager) return;
    const char* entries[] = {"MainScreen/LandScape/WorldView/Menu/Bar/Entries/Milestones",
                             "MainScreen/Portrait/WorldViewPort/MenuPort/Panel/Entries/Milestones"};
    // In the same order as the paths above, landscape then portrait, because one index picks from
    // both.
    engine::Handle<engine::Text>* counters[] = {&manager->textTotalUnlocked, &manager->textTotalUnlockedPort};
    // Copied out of the manager so that the listeners capture these handles and not a pointer to
    // the manager.
    const auto gold = manager->goldunlock;
    const auto trackers = manager->allUnlock;
    for (size_t c = 0; c < 2; ++c) {
        engine::SceneObject* entry = scene.Find(entries[c]);
        // Each orientation is handled on its own, so one missing entry doesn't keep the other from
        // getting its counter.
        if (!entry) continue;
        engine::Text& counter = kit::MakeText(*entry, "Counter", "", {110.0f, 26.0f}, 18.0f);
        kit::RectOf(counter.gameObject()).Place({1.0f, 1.0f}, {-8.0f, -4.0f}, {110.0f, 26.0f});
        counter.SetColor(kit::palette::Accent);
        counter.SetAlignment(engine::HorizontalAlignment::Right, engine::VerticalAlignment::Bottom);
        counter.SetRaycastTarget(false);
        *counters[c] = counter.GetHandle<engine::Text>();
        // Opening the gallery fills its pages from the save.
        if (auto* button = entry->GetComponent<engine::Button>()) {
            // Refreshes all the pages, unlike a gallery menu entry, since whichever page was left
            // active is the one that shows. It is added beside the listeners the button already
            // has.
            button->onClick().AddListener([trackers, gold] {
                for (const auto& tracker : trackers) {
                    if (game::UnlockSript* t = tracker.Get()) t->CheckGalleryUnlock();
                }
                if (game::UnlockGoldScript* g = gold.Get()) g->CheckGalleryUnlock();
            });
        }
    }
}

}  // namespace scenes
