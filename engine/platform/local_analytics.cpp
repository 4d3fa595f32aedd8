/*
 * Events become time-stamped lines in memory, which are later appended to a file in the data
 * folder. Record only fills m_pending; Flush, reached through Poll and the destructor too, empties
 * it through Append, which moves the file aside when it would outgrow its bound. m_failing carries
 * the outcome from one flush to the next. The data folder has to be set before a flush that has
 * lines, or those lines are dropped.
 */
#include "engine/platform/local_analytics.h"

#include <fstream>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

LocalAnalytics::LocalAnalytics(uintmax_t maxBytes, UtcNow now) : m_maxBytes(maxBytes), m_now(std::move(now)) {
    if (!m_now) m_now = [] { return std::chrono::system_clock::now(); };
}

LocalAnalytics::~LocalAnalytics() { Flush(); }

void LocalAnalytics::Record(AnalyticsEvent event) {
    const auto at = std::chrono::time_point_cast<std::chrono::seconds>(m_now());
    m_pending.push_back(AnalyticsLine(event, FormatIsoTime(at)));
}

void LocalAnalytics::Flush() {
    if (m_pending.empty()) return;
    const size_t count = m_pending.size();
    const Status written = Append();
    // Cleared after a failure too, so the list cannot grow without end while writes fail.
    m_pending.clear();
    if (written) {
        m_failing = false;
        return;
    }
    // Once per failing stretch: a full disk would otherwise log every frame.
    if (!m_failing) {
        Log::Error(written.message() + "; " + std::to_string(count) + " analytics events dropped, later ones too until a write succeeds");
    }
    m_failing = true;
}

Status LocalAnalytics::Append() {
    if (m_folder.empty()) return Status::Fail("analytics: no data folder");
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    const std::filesystem::path file = m_folder / kFileName;
    const std::filesystem::path rotated = m_folder / kRotatedName;
    uintmax_t size = std::filesystem::exists(file, ec) ? std::filesystem::file_size(file, ec) : 0;
    if (ec) return Status::Fail("analytics: cannot read the size of " + file.string() + ": " + ec.message());

    std::ofstream out;
    for (const std::string& line : m_pending) {
        const uintmax_t bytes = line.size() + 1;
        // With a bound of 100, a file of 90 bytes and a line of 20, the file is moved and the line
        // starts a new one. An empty file is not moved, so a line longer than the bound is still
        // written.
        if (size > 0 && size + bytes > m_maxBytes) {
            // Closing first lets the open below start the new file; a stream left open could keep
            // writing to the moved one.
            if (out.is_open()) out.close();
            std::filesystem::rename(file, rotated, ec);
            if (ec) return Status::Fail("analytics: cannot move " + file.string() + " aside: " + ec.message());
            size = 0;
        }
        if (!out.is_open()) {
            out.open(file, std::ios::binary | std::ios::app);
            if (!out) return Status::Fail("analytics: cannot write " + file.string());
        }
        out << line << '\n';
        if (!out) return Status::Fail("analytics: cannot write " + file.string());
        size += bytes;
    }
    // Lines may still sit in the stream's buffer, so a full disk may show only here.
    out.flush();
    if (!out) return Status::Fail("analytics: cannot write " + file.string());
    return Status::Ok();
}

}  // namespace engine
