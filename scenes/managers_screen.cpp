/*
 * Builds the screen where managers and accountants are hired, from a table file named after the
 * world. The table is parsed and checked against the world and its generator cards before anything
 * is added to the scene, so a rejected table leaves the scene unchanged. ManagerBtnScript then
 * receives parallel lists, where one index stands for one row across names, prices and the row
 * objects of both orientations. The rows are created blank; their data goes to the script, not
 * into the texts. This must run before the main screen is built for its panels to be adopted
 * there.
 */
#include "scenes/managers_screen.h"

#include "engine/core/log.h"
#include "engine/net/table_reader.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "game/economy/main_generator_script.h"
#include "game/economy/manager_btn_script.h"
#include "game/economy/money_manager.h"
#include "game/progression/investor_manager.h"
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

// Has the same value as the main screen's constant of this name, which puts this screen above the
// bars (10) and below the offline offer (30) and the popups (40).
constexpr int kScreenSortOrder = 20;

// ---- The table ----------------------------------------------------------------------------

// A priced row is free or costs something; it never pays the player.
const engine::NumberRange kPrice = engine::NumberRange::AtLeast(0.0);

// Appends one Hire per list item, in file order, because the position is later used as the row
// index. Only managers carry a card code, hence withCard. The first field that cannot be read ends
// the reading with its error.
engine::Status ReadHires(const engine::TableReader& root, const char* key, bool withCard, std::vector<ManagerTable::Hire>& out) {
    engine::TableReader list;
    TRY(root.List(key, list));
    for (size_t i = 0; i < list.size(); ++i) {
        engine::TableReader row;
        TRY(list.Item(i, row));
        ManagerTable::Hire hire;
        if (withCard) TRY(row.Text("card", hire.card));
        TRY(row.Text("name", hire.name));
        TRY(row.Number("price", hire.price, kPrice));
        TRY(row.Text("icon", hire.icon));
        out.push_back(std::move(hire));
    }
    return engine::Status::Ok();
}

// ---- The screen ---------------------------------------------------------------------------

struct CopyMetrics {
    Vec2 window;
    Vec2 section;  // header and list of one kind of hire
    Vec2 row;
    // True puts the two sections next to each other, false stacks them.
    bool sideBySide;
};

// The widths add up: two sections of 584 and a gap of 20 make 1188, which is the window's 1220
// less the 32 that BuildCopy takes off. Rows are 18 narrower than their section in both
// orientations. Change these numbers together.
constexpr CopyMetrics kLandscape{{1220.0f, 640.0f}, {584.0f, 540.0f}, {566.0f, 100.0f}, true};
constexpr CopyMetrics kPortrait{{700.0f, 1180.0f}, {668.0f, 530.0f}, {650.0f, 100.0f}, false};
constexpr float kHeaderHeight = 40.0f;

// One row as the managers screen finds its parts: "HireBtn" (with its label "Text01"), the icon
// "Icon/Icon" and the texts "Black/Text01" (name), "Text02" (price) and "Text03" (description).
engine::SceneObject& MakeRow(engine::SceneObject& list, const std::string& name, Vec2 size) {
    engine::Image& background = kit::MakePanel(list, name, size, kit::palette::BarBack);
    engine::SceneObject& row = background.gameObject();
    auto& group = row.AddComponent<engine::LayoutGroup>(engine::LayoutKind::Horizontal);
    group.SetSpacing(10.0f);
    group.SetPadding(engine::Insets::All(8.0f));
    group.SetChildAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);

    // Takes off the padding of 8 above and below: a row 100 high leaves 84, which is also the side
    // of the square icon.
    const float inner = size.y - 16.0f;
    engine::SceneObject& icon = kit::MakePanel(row, "Icon", {inner, inner}, kit::palette::Panel).gameObject();
    engine::SceneObject& glyph = kit::MakeStretched(icon, "Icon", engine::Insets::All(6.0f));
    glyph.AddComponent<engine::Image>(engine::Color::White());

    const Vec2 button{132.0f, 56.0f};
    // The texts get what is left after the icon, the button, the side padding (16) and two gaps of
    // 10. A landscape row gives 566 - 84 - 132 - 16 - 20 = 314, a portrait row 398.
    const float textWidth = size.x - inner - button.x - 16.0f - 20.0f;
    engine::SceneObject& texts =
        kit::MakeColumn(row, "Black", {textWidth, inner},
                        kit::LayoutOptions{2.0f, {}, engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle});
    // Three lines share the height: 84 / 3 - 2 = 26 each. With the two gaps of 2 they take 82 of
    // the 84.
    const float line = inner / 3.0f - 2.0f;
    engine::Text& nameText = kit::MakeText(texts, "Text01", "", {textWidth, line}, 22.0f);
    nameText.SetBold(true);
    engine::Text& price = kit::MakeText(texts, "Text02", "", {textWidth, line}, 20.0f);
    price.SetColor(kit::palette::Accent);
    engine::Text& description = kit::MakeText(texts, "Text03", "", {textWidth, line}, 16.0f);
    for (engine::Text* text : {&nameText, &price, &description}) {
        text->SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
        text->SetBestFit(true);
    }

    kit::LabelledButton hire = kit::MakeLabelledButton(row, "HireBtn", "Hire!", button);
    // The label is renamed because the button's text is looked up under this name.
    hire.label.gameObject().SetName("Text01");
    hire.label.SetFontSize(24.0f);
    return row;
}

// A titled scrolling list of rows; returns the list's content.
engine::SceneObject& MakeSection(engine::SceneObject& parent, const std::string& name, const std::string& title, Vec2 size) {
    engine::SceneObject& section = kit::MakeColumn(
        parent, name, size, kit::LayoutOptions{6.0f, {}, engine::HorizontalAlignment::Center, engine::VerticalAlignment::Top});
    engine::Text& header = kit::MakeText(section, "Title", title, {size.x, kHeaderHeight}, 24.0f);
    header.SetColor(kit::palette::Accent);
    header.SetBestFit(true);
    // The scroll area takes the height left under the header and the gap of 6: 540 - 40 - 6 = 494
    // in landscape. The 6 must match the column's spacing above.
    engine::SceneObject& scroll = kit::MakeElement(section, "Scroll", {size.x, size.y - kHeaderHeight - 6.0f});
    auto& view = scroll.AddComponent<engine::ScrollView>(engine::ScrollAxis::Vertical);
    // Starts with no height; the fit set on its layout group makes it grow with the rows added
    // later, which gives the view something to scroll.
    engine::SceneObject& content = kit::MakeElement(scroll, "Content", {size.x, 0.0f});
    auto& column = content.AddComponent<engine::LayoutGroup>(engine::LayoutKind::Vertical);
    column.SetSpacing(8.0f);
    column.SetChildAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Top);
    column.SetFit(engine::LayoutFit::Height);
    view.SetContent(content);
    return content;
}

// The list contents of one orientation, to which BuildManagersScreen adds the rows.
struct ScreenLists {
    engine::SceneObject* managers = nullptr;
    engine::SceneObject* accountants = nullptr;
};

// Makes the window of one orientation with its two empty lists. The close button is rewired to
// CloseScreen, and the portrait copy's sections get the suffix "Port" in their names.
ScreenLists BuildCopy(const ScreenFrame& frame, const ScreenCopy& copy, const CopyMetrics& m) {
    kit::Popup window = kit::MakePopup(copy.panel, "Window", "Managers", m.window, kit::PopupStart::Shown);
    window.close.button.onClick().RemoveAllListeners();
    window.close.button.onClick().AddListener(CloseScreen(frame));
    const std::string suffix = copy.portrait ? "Port" : "";
    engine::SceneObject& lists =
        m.sideBySide ? kit::MakeRow(window.body, "Lists", {m.window.x - 32.0f, m.section.y}, kit::LayoutOptions{20.0f})
                     : kit::MakeColumn(window.body, "Lists", {m.section.x, 2 * m.section.y + 12.0f}, kit::LayoutOptions{12.0f});
    ScreenLists out;
    out.managers = &MakeSection(lists, "Managers" + suffix, "Managers run your businesses for you", m.section);
    out.accountants = &MakeSection(lists, "Accountants" + suffix, "Accountants cut level prices by 10%", m.section);
    return out;
}

}  // namespace

// Turns the JSON text into a table or into the first error met; a partly read table is not
// returned. The source name is kept in the table so that later checks can name the file in their
// messages.
engine::Result<ManagerTable> ManagerTable::Parse(std::string_view text, const std::string& source) {
    const auto root = engine::TableReader::Parse(text, source);
    TRY(root);
    ManagerTable table;
    table.file = source;
    TRY(root->Text("world", table.world));
    engine::TableReader colours;
    TRY(root->Object("colors", colours));
    TRY(colours.Colour("available", table.available));
    TRY(colours.Colour("unavailable", table.unavailable));

    TRY(ReadHires(*root, "managers", true, table.managers));
    TRY(ReadHires(*root, "accountants", false, table.accountants));
    // Fewer accountants than managers are allowed, even none; more are refused.
    if (table.accountants.size() > table.managers.size()) {
        return root->Fail("accountants", "must not have more rows than there are managers");
    }

    engine::TableReader specials;
    TRY(root->List("specialRows", specials));
    for (size_t i = 0; i < specials.size(); ++i) {
        engine::TableReader row;
        TRY(specials.Item(i, row));
        Special special;
        TRY(row.Text("code", special.code));
        // Only the two codes that ManagerBtnScript defines are accepted, so a misspelt code fails
        // here and does not become a row with an unknown code.
        if (special.code != game::ManagerBtnScript::kQuickBuy && special.code != game::ManagerBtnScript::kEzBuy) {
            return row.Fail("code", "must be \"QuickBuy\" or \"EzBuy\"");
        }
        TRY(row.Text("name", special.name));
        TRY(row.Text("description", special.description));
        TRY(row.Number("price", special.price, kPrice));
        TRY(row.Text("icon", special.icon));
        table.specials.push_back(std::move(special));
    }
    return table;
}

// Passes on the message of a failed file read; otherwise the outcome is that of Parse, with the
// path as the source name in its errors.
engine::Result<ManagerTable> ManagerTable::Read(const std::filesystem::path& file) {
    engine::Result<std::string> text = ReadTableText(file);
    if (!text) return engine::Status::Fail(text.message());
    return Parse(text.value(), file.string());
}

void BuildManagersScreen(engine::Scene& scene, const WorldParts& parts) {
    const std::filesystem::path file = DataFolder() / "managers" / (parts.wallet.worldName + ".json");
    // A world without a table file gets only a warning, while a file that exists but cannot be
    // used is logged as an error. In both cases the function returns without building the screen.
    if (!std::filesystem::exists(file)) {
        engine::Log::Warning("no managers screen: " + file.string() + " does not exist");
        return;
    }
    engine::Result<ManagerTable> table = ManagerTable::Read(file);
    if (!table) {
        engine::Log::Error("managers screen left out: " + table.message());
        return;
    }
    // Catches a table saved under another world's file name, which could otherwise be well formed
    // and pass parsing.
    if (table->world != parts.wallet.worldName) {
        engine::Log::Error("managers screen left out: " + file.string() + ": field \"world\" is \"" + table->world +
                           "\", but the table is read for \"" + parts.wallet.worldName + "\"");
        return;
    }
    BuildManagersScreen(scene, parts, *table);
}

// The checks come first and return before the scene is touched. The main screen then finds no
// panels under "ManagersScreen" and builds a reserved one in their place.
void BuildManagersScreen(engine::Scene& scene, const WorldParts& parts, const ManagerTable& table) {
    const game::MainGeneratorScript* catalogue = parts.catalogue;
    if (!catalogue) {
        engine::Log::Error("managers screen left out: the scene has no generator cards");
        return;
    }
    // The rows must line up with the cards, card for card.
    const std::vector<std::string>& codes = catalogue->genNames_Code;
    // The sizes are compared first, which also keeps the index in range for the card-by-card check
    // below.
    if (table.managers.size() != codes.size()) {
        engine::Log::Error("managers screen left out: " + table.file + ": field \"managers\" lists " +
                           std::to_string(table.managers.size()) + " managers for the " + std::to_string(codes.size()) + " cards of " +
                           table.world);
        return;
    }
    // Order counts as well as content: the same codes in another order are refused, because row k
    // is tied to card k by position alone.
    for (size_t k = 0; k < codes.size(); ++k) {
        if (table.managers[k].card != codes[k]) {
            engine::Log::Error("managers screen left out: " + table.file + ": field \"managers[" + std::to_string(k) + "].card\" is \"" +
                               table.managers[k].card + "\", the card there is \"" + codes[k] + "\"");
            return;
        }
    }

    engine::SceneObject& object = parts.managers.AddChild("HireManager");
    auto& screen = object.AddComponent<game::ManagerBtnScript>();
    screen.mainGen = catalogue->GetHandle<game::MainGeneratorScript>();
    screen.MoneyManagerObj = parts.wallet.GetHandle<game::MoneyManager>();
    // Investors are optional; without them the script's handle is not set here.
    if (parts.investors) screen.investorManagerObj = parts.investors->GetHandle<game::InvestorManager>();
    screen.availColor = table.available;
    screen.notavailColor = table.unavailable;

    // The two names must match the Managers row of the main screen's table, which searches for the
    // panels by path.
    const ScreenFrame frame = MakeScreenFrame(scene, "ManagersScreen", "ManagersPanel", kScreenSortOrder);
    const ScreenLists land = BuildCopy(frame, frame.landscape, kLandscape);
    const ScreenLists port = BuildCopy(frame, frame.portrait, kPortrait);

    // Each pass adds one entry to every manager list, so index k is the same manager in the texts,
    // prices and both row objects. The row name can repeat because the copies sit under different
    // lists.
    for (size_t k = 0; k < table.managers.size(); ++k) {
        const std::string row = "Manager" + std::to_string(k);
        screen.ManagerObj.push_back(MakeRow(*land.managers, row, kLandscape.row).GetHandle());
        screen.ManagerObjPort.push_back(MakeRow(*port.managers, row, kPortrait.row).GetHandle());
        screen.nameManagerString.push_back(table.managers[k].name);
        screen.AmountManager.push_back(table.managers[k].price);
        screen.mangerIcon.push_back(table.managers[k].icon);
    }
    // Accountant rows: the card rows, then the special rows with their own codes.
    const size_t cardRows = table.accountants.size();
    // Card rows have an empty code and an empty description; the code is what sets a special row
    // apart. With 10 accountants and 2 specials, the specials take indexes 10 and 11 in the lists
    // that follow.
    screen.nameStringAngel.assign(cardRows, std::string());
    screen.nameManagerStringAngel.clear();
    screen.AmountManagerAngel3.clear();
    screen.nameManagerStringDiscriptAngel.assign(cardRows, std::string());
    for (const ManagerTable::Hire& accountant : table.accountants) {
        screen.nameManagerStringAngel.push_back(accountant.name);
        screen.AmountManagerAngel3.push_back(accountant.price);
        screen.mangerIcon.push_back(accountant.icon);
    }
    // Icons are found at row + 10; pad when a world has fewer than ten cards.
    screen.mangerIcon.resize(std::max<size_t>(screen.mangerIcon.size(), 10 + cardRows), std::string());
    for (const ManagerTable::Special& special : table.specials) {
        screen.nameStringAngel.push_back(special.code);
        screen.nameManagerStringAngel.push_back(special.name);
        screen.AmountManagerAngel3.push_back(special.price);
        screen.nameManagerStringDiscriptAngel.push_back(special.description);
    }
    // The code list has one entry per row of either kind, so its size is the row count: card rows
    // first, then specials.
    for (size_t k = 0; k < screen.nameStringAngel.size(); ++k) {
        const std::string row = "Accountant" + std::to_string(k);
        screen.ManagerObjAngel.push_back(MakeRow(*land.accountants, row, kLandscape.row).GetHandle());
        screen.ManagerObjPortAngel.push_back(MakeRow(*port.accountants, row, kPortrait.row).GetHandle());
        // Specials store their icon by slot instead of appending it. With 10 accountants, row 11
        // is specials[1] and its icon goes to slot 21; the list is lengthened first if it ends
        // before that slot.
        if (k >= cardRows) {
            const size_t icon = 10 + k;
            if (screen.mangerIcon.size() <= icon) screen.mangerIcon.resize(icon + 1);
            screen.mangerIcon[icon] = table.specials[k - cardRows].icon;
        }
    }
}

}  // namespace scenes
