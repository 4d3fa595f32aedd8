#pragma once
#include <filesystem>
#include <string>

namespace engine {

// One running copy per data folder: an advisory lock on a file in the folder, held while this
// object lives. The kernel drops it when the process ends in any way, a kill included, so a
// crash never leaves the folder locked.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "instance.lock";
    enum class State {
        Held,           // this copy holds the folder
        HeldByAnother,  // another running copy does
        Unavailable,    // the lock file cannot be opened or locked (a read-only folder, say)
    };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock without waiting.
    static DataFolderLock Take(const std::filesystem::path& folder);
    State state() const { return m_state; }
    bool held() const { return m_state == State::Held; }
    // Why the lock is not held; empty when it is.
    const std::string& message() const { return m_message; }

private:
    int m_fd = -1;
    State m_state = State::Unavailable;
    std::string m_message;
};

}  // namespace engine
