/*
 * Loads the store's product table and checks it before anyone uses it. Read fetches the text of a
 * file and passes it to Parse, which fills the consumables and then the weekend deals, checking
 * ids across both. The first failed check ends the parse, so a caller never sees a half-filled
 * table.
 */
#include "scenes/store_products.h"

#include <algorithm>

#include "engine/net/table_reader.h"
#include "scenes/data_folder.h"

namespace scenes {

engine::Result<StoreProducts> StoreProducts::Parse(std::string_view text, const std::string& source) {
    engine::Result<engine::TableReader> root = engine::TableReader::Parse(text, source);
    if (!root) return engine::Status::Fail(root.message());
    StoreProducts out;
    // Shared by both loops through readId: an id listed as a consumable and again as a deal fails
    // at the deal's row. A linear search is enough for 12 + 3 ids.
    std::vector<std::string> seen;
    // Product ids are unique across both lists: a purchase is granted by its id.
    auto readId = [&seen](const engine::TableReader& row, std::string& id) -> engine::Status {
        TRY(row.Text("id", id));
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) return row.Fail("id", "repeats the product \"" + id + "\"");
        seen.push_back(id);
        return engine::Status::Ok();
    };
    engine::TableReader consumables;
    TRY(root->List("consumables", consumables, engine::ListSize::Exactly(kConsumables)));
    for (size_t i = 0; i < consumables.size(); ++i) {
        engine::TableReader row;
        TRY(consumables.Item(i, row));
        std::string id;
        double diamonds = 0.0;
        TRY(readId(row, id));
        // Zero is accepted, a negative grant is not.
        TRY(row.Number("diamonds", diamonds, engine::NumberRange::AtLeast(0.0)));
        // The id and its diamonds are pushed together, so index i means the same product in both
        // lists.
        out.consumableIds.push_back(std::move(id));
        out.diamonds.push_back(diamonds);
    }
    engine::TableReader deals;
    TRY(root->List("weekendDeals", deals, engine::ListSize::Exactly(kDeals)));
    for (size_t i = 0; i < deals.size(); ++i) {
        engine::TableReader row;
        TRY(deals.Item(i, row));
        std::string id;
        TRY(readId(row, id));
        out.dealIds.push_back(std::move(id));
    }
    return out;
}

engine::Result<StoreProducts> StoreProducts::Read(const std::filesystem::path& file) {
    engine::Result<std::string> text = ReadTableText(file);
    if (!text) return engine::Status::Fail(text.message());
    return Parse(text.value(), file.string());
}

std::filesystem::path StoreProducts::DefaultFile() { return DataFolder() / "store" / "products.json"; }

}  // namespace scenes
