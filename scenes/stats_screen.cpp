/*
 * Reads the stats screen's rows and wealth titles from a table, or takes them from the script's
 * own defaults, and builds the screen from them. The texts arrive through the screen context; one
 * copy per orientation is laid out from the same rows, and a single script on the managers
 * receives handles to both. Row index is the link throughout: label, key, kind and the two row
 * objects with one index belong together, so these lists must be filled in the same order.
 */
#include "scenes/stats_screen.h"

#include <string>

#include "engine/core/log.h"
#include "engine/net/table_reader.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/money_manager.h"
#include "game/economy/stats_object_script.h"
#include "game/economy/wealth_titles.h"
#include "scenes/data_folder.h"
#include "scenes/main_screen_parts.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {

// TRY leaves the function at the first failure, so a caller gets either a complete table or an
// error, never a partly filled one.
engine::Result<StatsTexts> StatsTexts::Parse(std::string_view text, const std::string& source) {
    const auto root = engine::TableReader::Parse(text, source);
    TRY(root);
    StatsTexts out;
    engine::TableReader rows;
    TRY(root->List("rows", rows, engine::ListSize::AtLeast(1)));
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::TableReader row;
        TRY(rows.Item(i, row));
        Row parsed;
        TRY(row.Text("label", parsed.label));
        TRY(row.Text("key", parsed.key));
        TRY(row.Text("kind", parsed.kind));
        // Rejected here, so a misspelt kind fails with the row and field at hand rather than
        // reaching the script as an unknown string.
        if (parsed.kind != "money" && parsed.kind != "double" && parsed.kind != "number") {
            return row.Fail("kind", "must be \"money\", \"double\" or \"number\"");
        }
        out.rows.push_back(std::move(parsed));
    }
    engine::TableReader titles;
    // The count is tied to WealthTitles::kCount, so a list that is one title short or long fails
    // the whole table, rows included.
    TRY(root->List("wealthTitles", titles, engine::ListSize::Exactly(game::WealthTitles::kCount)));
    for (size_t i = 0; i < titles.size(); ++i) {
        std::string title;
        TRY(titles.TextAt(i, title));
        out.wealthTitles.push_back(std::move(title));
    }
    return out;
}

// A file that cannot be read and a text that cannot be parsed both come back as a failed result;
// the path is passed on as the source name for parse errors.
engine::Result<StatsTexts> StatsTexts::Read(const std::filesystem::path& file) {
    engine::Result<std::string> text = ReadTableText(file);
    if (!text) return engine::Status::Fail(text.message());
    return Parse(text.value(), file.string());
}

// Reads the defaults out of a temporary script instead of repeating them here. Its three lists are
// parallel, and the length of nameString sets how many rows are taken.
StatsTexts DefaultStatsTexts() {
    const game::StatsObjectScript defaults;
    StatsTexts texts;
    for (size_t i = 0; i < defaults.nameString.size(); ++i) {
        texts.rows.push_back({defaults.nameString[i], defaults.namedata[i], defaults.numType[i]});
    }
    for (const std::string_view title : game::WealthTitles::Titles()) texts.wealthTitles.emplace_back(title);
    return texts;
}

namespace main_screen {
namespace {

namespace kit = ui_kit;
using engine::Vec2;

// Plain pointers used only while the screen is being built; BuildStatsScreen turns them into
// handles before it returns.
struct StatsCopy {
    engine::Text* title = nullptr;
    std::vector<engine::SceneObject*> rows;
};

// Each row: the label "Text" and the value "Black/Text".
StatsCopy BuildStats(const ScreenCopy& copy, const ScreenName& name, GameManagerHandle manager, const StatsTexts& texts) {
    // The metrics depend on the copy, so both orientations run through the same layout code with
    // different sizes.
    const Metrics& m = MetricsOf(copy);
    kit::Popup window = MakeWindow(copy.panel, "Window", name.title, m.window, ShowScreen(manager, screen_number::World));
    StatsCopy out;
    const float width = m.window.x - 64.0f;
    // Starts with the text for a player below the first title; the script gets a handle to it.
    out.title =
        &BodyText(window.body, "ProfileName", std::string(game::WealthTitles::kBelowFirst), {width, m.bigFont * 1.4f}, m.bigFont * 0.8f);
    out.title->SetBold(true);
    out.title->SetColor(kit::palette::Accent);
    const Vec2 rowSize{width, m.line.y + 8.0f};
    for (size_t i = 0; i < texts.rows.size(); ++i) {
        engine::SceneObject& row =
            kit::MakeRow(window.body, "Row" + std::to_string(i), rowSize,
                         kit::LayoutOptions{12.0f, {}, engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle});
        // Label, gap and value box fill the row exactly. With a width of 600 the label takes 288,
        // the gap 12 and the box 600 - 288 - 12 = 300.
        const float labelWidth = width * 0.48f;
        engine::Text& label = kit::MakeText(row, "Text", texts.rows[i].label, {labelWidth, m.line.y}, m.font);
        label.SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
        label.SetBestFit(true);
        engine::Image& black = kit::MakePanel(row, "Black", {width - labelWidth - 12.0f, m.line.y}, kit::palette::BarBack);
        black.SetCornerRadius(8.0f);
        // Empty until the script writes the value; only the label is known at build time.
        engine::Text& value = kit::MakeText(black.gameObject(), "Text", "", {width - labelWidth - 12.0f, m.line.y}, m.font);
        // Keeps the right-aligned value 12 units clear of the rounded box edge.
        kit::RectOf(value.gameObject()).SetStretch({12.0f, 0.0f, 12.0f, 0.0f});
        value.SetAlignment(engine::HorizontalAlignment::Right, engine::VerticalAlignment::Middle);
        value.SetBestFit(true);
        out.rows.push_back(&row);
    }
    return out;
}

}  // namespace

void BuildStatsScreen(const ScreenFrame& frame, const ScreenName& name, const ScreenContext& context) {
    const StatsTexts& texts = context.texts;
    const game::MoneyManager* wallet = &context.parts.wallet;
    const StatsCopy statsLand = BuildStats(frame.landscape, name, context.manager, texts);
    const StatsCopy statsPort = BuildStats(frame.portrait, name, context.manager, texts);
    // On the managers, not the screen: the badge lights while the screen is closed.
    game::StatsObjectScript* stats = &context.parts.managers.AddChild("StatsObject").AddComponent<game::StatsObjectScript>();
    stats->getMoneyUnit = wallet->GetHandle<game::MoneyManager>();
    stats->TextProfileMoneyName = statsLand.title->GetHandle<engine::Text>();
    stats->TextProfileMoneyNamePort = statsPort.title->GetHandle<engine::Text>();
    // A new script already carries the built-in rows, the ones DefaultStatsTexts reads. Without
    // clearing, the table's rows would be appended behind them and the indexes would no longer
    // match the row objects.
    stats->nameString.clear();
    stats->namedata.clear();
    stats->numType.clear();
    for (const StatsTexts::Row& row : texts.rows) {
        stats->nameString.push_back(row.label);
        stats->namedata.push_back(row.key);
        stats->numType.push_back(row.kind);
    }
    if (!stats->SetWealthTitles(texts.wealthTitles)) {
        engine::Log::Error("stats: the wealth titles are not 101; the built-in ones stay");
    }
    // Both copies were built from the same texts and so have equally many rows, which is why one
    // index is valid for both.
    for (size_t i = 0; i < statsLand.rows.size(); ++i) {
        stats->statsObj.push_back(statsLand.rows[i]->GetHandle());
        stats->statsObjPort.push_back(statsPort.rows[i]->GetHandle());
    }
}

}  // namespace main_screen
}  // namespace scenes
