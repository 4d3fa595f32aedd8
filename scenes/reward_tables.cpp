/*
 * Loads the three authored reward tables and refuses a faulty file as a whole. Each `Read` goes
 * through `ReadTable`, which fetches the text and hands it to that type's `Parse`, with the path
 * as the source name. `Parse` fills a local table and returns it only after its last check, so a
 * caller gets either a complete table or a failure, never a half-filled one.
 */
#include "scenes/reward_tables.h"

#include <limits>

#include "engine/net/table_reader.h"
#include "game/services/daily_reward_script.h"
#include "game/services/reward_manager.h"
#include "scenes/data_folder.h"

namespace scenes {
namespace {

// Seconds in a week: a longer cooldown or first wait is a slip of the pen.
constexpr double kLongestWait = 7.0 * 24.0 * 3600.0;

// Shared body of the three `Read` methods. Failed text is a Result<std::string>, not a
// Result<Table>, so its message is carried into a new failure.
template <class Table>
engine::Result<Table> ReadTable(const std::filesystem::path& file) {
    engine::Result<std::string> text = ReadTableText(file);
    if (!text) return engine::Status::Fail(text.message());
    return Table::Parse(text.value(), file.string());
}

}  // namespace

std::filesystem::path RewardTableFile(const char* name) { return DataFolder() / "rewards" / name; }

engine::Result<FreeGiftTable> FreeGiftTable::Parse(std::string_view text, const std::string& source) {
    const auto root = engine::TableReader::Parse(text, source);
    TRY(root);
    FreeGiftTable out;
    double cooldown = 0.0;
    TRY(root->Number("rewardTime", cooldown, engine::NumberRange{0.0, false, kLongestWait}));
    out.rewardTime = static_cast<float>(cooldown);
    engine::TableReader gifts;
    TRY(root->List("gifts", gifts, engine::ListSize::Between(kFewestRows, kMostRows)));
    for (size_t i = 0; i < gifts.size(); ++i) {
        engine::TableReader row;
        TRY(gifts.Item(i, row));
        std::string kind;
        TRY(row.Text("kind", kind));
        if (!game::RewardManager::PaysDiamonds(kind))
            return row.Fail("kind", "must be \"chips\": any other kind pays nothing after the video");
        int32_t amount = 0;
        TRY(row.Whole("amount", amount, kSmallestAmount, kLargestAmount));
        // Both lists grow together, after the row has passed its checks, so index i in
        // `rewardName` and `rewardNum` is the same gift.
        out.rewardName.push_back(std::move(kind));
        out.rewardNum.push_back(amount);
    }
    return out;
}

engine::Result<FreeGiftTable> FreeGiftTable::Read(const std::filesystem::path& file) { return ReadTable<FreeGiftTable>(file); }

engine::Result<DailyRewardTable> DailyRewardTable::Parse(std::string_view text, const std::string& source) {
    const auto root = engine::TableReader::Parse(text, source);
    TRY(root);
    DailyRewardTable out;
    engine::TableReader amounts;
    // The count comes from the script, so after a change of `kSlots` a file with the old number of
    // amounts fails here.
    TRY(root->List("amounts", amounts, engine::ListSize::Exactly(static_cast<size_t>(game::DailyRewardScript::kSlots))));
    for (size_t i = 0; i < amounts.size(); ++i) {
        double amount = 0.0;
        TRY(amounts.NumberAt(i, amount, engine::NumberRange::Between(1.0, std::numeric_limits<int32_t>::max())));
        // The range above keeps the cast within int32_t. The cast drops a fraction, so 2.5 becomes
        // 2, differs from the amount and is refused.
        if (amount != static_cast<double>(static_cast<int32_t>(amount))) return amounts.Fail("must hold whole numbers");
        // Equal does not count as growing: 10 followed by 10 fails. The first slot has nothing
        // before it to compare with.
        if (!out.rewardNum.empty() && amount <= static_cast<double>(out.rewardNum.back()))
            return amounts.Fail("must grow from slot to slot");
        out.rewardNum.push_back(static_cast<int32_t>(amount));
    }
    return out;
}

engine::Result<DailyRewardTable> DailyRewardTable::Read(const std::filesystem::path& file) { return ReadTable<DailyRewardTable>(file); }

engine::Result<RatePromptTable> RatePromptTable::Parse(std::string_view text, const std::string& source) {
    const auto root = engine::TableReader::Parse(text, source);
    TRY(root);
    RatePromptTable out;
    double wait = 0.0;
    TRY(root->Number("firstWait", wait, engine::NumberRange{0.0, false, kLongestWait}));
    out.firstWait = static_cast<float>(wait);
    return out;
}

engine::Result<RatePromptTable> RatePromptTable::Read(const std::filesystem::path& file) { return ReadTable<RatePromptTable>(file); }

}  // namespace scenes
