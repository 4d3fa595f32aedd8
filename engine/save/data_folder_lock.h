#pragma once
#include <filesystem>

#include "engine/core/result.h"

namespace engine {

// One running copy per data folder: an advisory lock on a file in the folder, held while this
// object lives. The kernel drops it when the process ends in any way, a kill included, so a
// crash never leaves the folder locked.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "instance.lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock without waiting; fails when another copy holds it or the file cannot be opened.
    static Result<DataFolderLock> Take(const std::filesystem::path& folder);
    bool held() const { return m_fd >= 0; }

private:
    explicit DataFolderLock(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

}  // namespace engine
