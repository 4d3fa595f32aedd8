/*
 * Holds an exclusive flock through the descriptor m_fd. Take returns an object in one of three
 * states, and only Held comes with an open descriptor; moving passes that descriptor on, and
 * closing it releases the lock. The lock file itself stays behind, as its presence alone does not
 * mean the folder is in use.
 */
#include "engine/save/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace engine {

DataFolderLock::~DataFolderLock() {
    if (m_fd >= 0) ::close(m_fd);
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : m_fd(other.m_fd), m_state(other.m_state), m_message(std::move(other.m_message)) {
    // Otherwise both objects would close the same descriptor, and the lock would go with the
    // first.
    other.m_fd = -1;
    other.m_state = State::Unavailable;
}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = other.m_fd;
        m_state = other.m_state;
        m_message = std::move(other.m_message);
        other.m_fd = -1;
        other.m_state = State::Unavailable;
    }
    return *this;
}

DataFolderLock DataFolderLock::Take(const std::filesystem::path& folder) {
    DataFolderLock lock;
    const std::filesystem::path file = folder / kFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        lock.m_message = "cannot open " + file.string() + ": " + std::strerror(errno);
        return lock;
    }
    // flock locks belong to the open file, so a second engine in this process is refused too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // The close below may change errno, which still decides the state and the message.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            lock.m_state = State::HeldByAnother;
            lock.m_message = "the data folder " + folder.string() + " is in use by another copy of the game";
        } else {
            lock.m_message = "cannot lock " + file.string() + ": " + std::strerror(error);
        }
        return lock;
    }
    lock.m_fd = fd;
    lock.m_state = State::Held;
    return lock;
}

}  // namespace engine
