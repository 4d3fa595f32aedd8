/*
 * Turns names into paths inside one folder and reads or writes whole files there. Each public call
 * that takes a name first passes it through Resolve, and a refusal comes back as that call's
 * failure, or as false from Exists. Reads go through ReadWhole and writes through WriteAtomically;
 * the text and byte versions differ only in the container. The object holds nothing but the folder
 * path, so no call depends on an earlier one.
 */
#include "engine/save/data_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine {
namespace {

// Call it straight after the failing call, since a later system call may overwrite errno.
std::string ErrnoText() { return std::strerror(errno); }

// Best effort: some file systems refuse to sync a directory, and the rename has happened anyway.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take fewer bytes than asked: if 4 of 10 are taken, the loop goes on with the
        // last 6.
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Writes beside the target, syncs, then renames over it, so a crash leaves the old or the new file.
Status WriteAtomically(const std::filesystem::path& target, const char* data, size_t size) {
    std::filesystem::path folder = target.parent_path();
    // A bare file name has no parent path, but creating and syncing need a folder.
    if (folder.empty()) folder = ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return Status::Fail("cannot create " + folder.string() + ": " + ec.message());

    static std::atomic<unsigned> counter{0};
    // It sits in the target's folder because rename cannot cross file systems; the process id and
    // counter keep writers off each other's temporary file.
    const std::filesystem::path temporary =
        folder / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Status::Fail("cannot write " + target.string() + ": " + ErrnoText());

    // Without a sync before the rename, the new name could point at data that never reached the
    // disk.
    bool ok = WriteAll(fd, data, size) && ::fsync(fd) == 0;
    std::string error = ok ? std::string() : ErrnoText();
    // Close can report a late write error; an earlier error is kept, as it names the first cause.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = ErrnoText();
    }
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        error = ErrnoText();
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return Status::Fail("cannot write " + target.string() + ": " + error);
    }
    SyncFolder(folder);
    return Status::Ok();
}

template <class Bytes>
Result<Bytes> ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Result<Bytes>::Fail("cannot read " + file.string() + ": " + ErrnoText());
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0) return Result<Bytes>::Fail("cannot read " + file.string());
    // The buffer is sized once from the end position, so a file that shrinks meanwhile fails below
    // as a short read.
    Bytes bytes(static_cast<size_t>(size), 0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    if (in.gcount() != size) return Result<Bytes>::Fail("cannot read " + file.string() + ": short read");
    return bytes;
}

}  // namespace

DataFiles::DataFiles(std::filesystem::path folder) : m_folder(std::move(folder)) {}

// "/a/b.json" gives a/b.json under the folder. "a/../b" is refused although it would stay inside,
// and "a/" fails because its last part is empty.
Result<std::filesystem::path> DataFiles::Resolve(std::string_view name) const {
    std::string_view relative = name;
    while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
    const std::string quoted = "data file name '" + std::string(name) + "'";
    if (relative.empty()) return Result<std::filesystem::path>::Fail(quoted + " names no file");
    // System calls stop at a NUL, so the file opened would not be the one named.
    if (relative.find('\0') != std::string_view::npos) return Result<std::filesystem::path>::Fail(quoted + " holds a NUL byte");

    const std::filesystem::path path(relative);
    for (const auto& part : path) {
        if (part == "..") return Result<std::filesystem::path>::Fail(quoted + " leaves the data folder");
    }
    const auto file = path.filename();
    if (path.is_absolute() || file.empty() || file == ".") return Result<std::filesystem::path>::Fail(quoted + " names no file");
    return m_folder / path;
}

bool DataFiles::Exists(std::string_view name) const {
    const auto path = Resolve(name);
    std::error_code ec;
    return path && std::filesystem::is_regular_file(*path, ec);
}

Result<std::string> DataFiles::ReadText(std::string_view name) const {
    const auto path = Resolve(name);
    if (!path) return Status::Fail(path.message());
    return ReadWhole<std::string>(*path);
}

Status DataFiles::WriteText(std::string_view name, std::string_view text) {
    const auto path = Resolve(name);
    if (!path) return Status::Fail(path.message());
    return WriteAtomically(*path, text.data(), text.size());
}

Result<std::vector<uint8_t>> DataFiles::ReadBytes(std::string_view name) const {
    const auto path = Resolve(name);
    if (!path) return Status::Fail(path.message());
    return ReadWhole<std::vector<uint8_t>>(*path);
}

Status DataFiles::WriteBytes(std::string_view name, const std::vector<uint8_t>& bytes) {
    const auto path = Resolve(name);
    if (!path) return Status::Fail(path.message());
    return WriteAtomically(*path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

Status DataFiles::Remove(std::string_view name) {
    const auto path = Resolve(name);
    if (!path) return Status::Fail(path.message());
    std::error_code ec;
    std::filesystem::remove(*path, ec);
    if (ec) return Status::Fail("cannot remove " + path->string() + ": " + ec.message());
    return Status::Ok();
}

}  // namespace engine
