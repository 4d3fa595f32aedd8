/*
 * Turns the reminder file into a checked table of messages and delays. Load picks the default
 * file, Read fetches its text and Parse checks it, with failures passed back up as results. Load
 * is where a failure ends: it is logged and becomes an empty table.
 */
#include "scenes/reminder_table.h"

#include <limits>

#include "engine/core/log.h"
#include "engine/net/table_reader.h"
#include "scenes/data_folder.h"

namespace scenes {

// The source name goes to the table reader with the text. A failed check leaves through TRY, so a
// half-filled table is not returned.
engine::Result<ReminderTable> ReminderTable::Parse(std::string_view text, const std::string& source) {
    const auto root = engine::TableReader::Parse(text, source);
    TRY(root);
    ReminderTable out;
    engine::TableReader messages;
    TRY(root->List("messages", messages));
    for (size_t i = 0; i < messages.size(); ++i) {
        std::string message;
        TRY(messages.TextAt(i, message));
        out.messages.push_back(std::move(message));
    }
    engine::TableReader delays;
    // Messages must be read first, because their count sets the minimum here: with three messages,
    // two delays fail and five pass.
    TRY(root->List("delays", delays, engine::ListSize::AtLeast(out.messages.size())));
    for (size_t i = 0; i < delays.size(); ++i) {
        double delay = 0.0;
        // The upper bound keeps the cast to float in range: 1e39 is a valid double but too large
        // for a float, so it is refused.
        TRY(delays.NumberAt(i, delay, engine::NumberRange::Between(0.0, std::numeric_limits<float>::max())));
        out.delays.push_back(static_cast<float>(delay));
    }
    return out;
}

engine::Result<ReminderTable> ReminderTable::Read(const std::filesystem::path& file) {
    engine::Result<std::string> text = ReadTableText(file);
    if (!text) return engine::Status::Fail(text.message());
    return Parse(text.value(), file.string());
}

std::filesystem::path ReminderTable::DefaultFile() { return DataFolder() / "notifications.json"; }

ReminderTable ReminderTable::Load() {
    engine::Result<ReminderTable> read = Read(DefaultFile());
    if (!read) {
        engine::Log::Error("reminders left out: " + read.message());
        return {};
    }
    return std::move(read).value();
}

}  // namespace scenes
