#include "engine/save/data_folder_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

DataFolderLock::~DataFolderLock() {
    if (m_fd >= 0) ::close(m_fd);
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

Result<DataFolderLock> DataFolderLock::Take(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return Result<DataFolderLock>::Fail("cannot open " + file.string() + ": " + std::strerror(errno));
    // flock locks belong to the open file, so a second engine in this process is refused too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return Result<DataFolderLock>::Fail("the data folder " + folder.string() + " is in use by another copy of the game");
        }
        return Result<DataFolderLock>::Fail("cannot lock " + file.string() + ": " + std::strerror(error));
    }
    return DataFolderLock(fd);
}

}  // namespace engine
