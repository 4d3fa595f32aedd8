#pragma once
#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "engine/platform/hosted_database.h"

namespace engine {

// The database of a desktop player: a folder (the "cloud folder", one file per path, shared by
// every data folder of the machine, another program's writes seen within a second), or memory
// for tests and script runs.
class LocalHostedDatabase : public HostedDatabase {
public:
    // In memory when `folder` is empty.
    explicit LocalHostedDatabase(std::filesystem::path folder = {});

    const std::filesystem::path& folder() const { return m_folder; }
    void SetFolder(std::filesystem::path folder);

    bool Put(std::string_view path, std::string_view json) override;
    Value Peek(std::string_view path) const override;
    void Poll() override;

private:
    Value Read(const std::string& path) const;
    std::filesystem::path FileOf(const std::string& path) const;

    std::filesystem::path m_folder;
    std::map<std::string, std::string> m_memory;
    bool m_rescan = true;
    std::chrono::steady_clock::time_point m_lastScan{};
};

}  // namespace engine
