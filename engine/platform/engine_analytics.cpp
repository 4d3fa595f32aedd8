/*
 * Appends each transaction to a JSON-lines file, opening and closing it within the call, so no
 * handle is held between purchases.
 */
#include "engine/platform/engine_analytics.h"

#include <chrono>
#include <fstream>
#include <system_error>

#include "engine/device/clock.h"
#include "engine/net/json.h"

namespace engine {

Status EngineAnalytics::Transaction(const std::string& productId, double price, const std::string& currency) {
    if (m_folder.empty()) return Status::Fail("engine analytics: no data folder");
    std::error_code ec;
    // The error code is not examined: if the folder could not be made, the open below fails and
    // reports it.
    std::filesystem::create_directories(m_folder, ec);
    const std::filesystem::path file = m_folder / kFileName;
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (!out) return Status::Fail("engine analytics: cannot write " + file.string());
    const auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    const Json line{
        {"event", "transaction"}, {"productId", productId}, {"price", price}, {"currency", currency}, {"time", FormatIsoTime(now)}};
    out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    // The stream buffers, so a full disk may show only once flushed; testing `out` before that
    // could report success too early.
    out.flush();
    if (!out) return Status::Fail("engine analytics: cannot write " + file.string());
    return Status::Ok();
}

}  // namespace engine
