/*
 * Reads whole files and replaces files so that readers see either the old content or the new. A
 * write goes to a temporary file in the target's folder, is synced, and is then renamed over the
 * target; the folder is synced last.
 */
#include "engine/platform/FileIO.h"

#include "engine/core/Debug.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace isles {
namespace {

// A short name beside the target, so a target whose name is near the 255-byte limit still fits.
std::string TempPathFor(const std::string& path) {
    // Process id and counter together keep names apart between processes and threads, as in
    // ".tmp-4242-0" and then ".tmp-4242-1".
    static std::atomic<unsigned> counter{0};
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return (folder / fmt::format(".tmp-{}-{}", getpid(), counter.fetch_add(1))).string();
}

bool WriteAll(int fd, std::string_view bytes) {
    // write may take only part of the bytes, so the rest is offered again.
    while (!bytes.empty()) {
        ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Makes the rename itself survive a power cut.
void SyncFolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has an empty parent path, which means the current folder.
    int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

bool FileIO::WriteFileAtomically(const std::string& path, std::string_view bytes, mode_t permissions) {
    // Zeroed so that a st_mode of 0 later means there was no file to take the mode from.
    struct stat existing {};
    if (stat(path.c_str(), &existing) == 0) permissions = existing.st_mode & 07777;
    std::string temp = TempPathFor(path);
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions);
    if (fd < 0) {
        Debug::LogErrorf("Could not write {}: {}", path, std::strerror(errno));
        return false;
    }
    // open() applies the umask; an existing file's mode is restored exactly.
    if (existing.st_mode != 0) fchmod(fd, permissions);
    // The data must reach the disk before the rename, or a power cut could leave the new name on
    // incomplete content.
    bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
    // Kept because close and unlink can overwrite errno before it is logged.
    int savedErrno = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        Debug::LogErrorf("Could not write {}: {}", path, std::strerror(savedErrno));
        return false;
    }
    SyncFolderOf(path);
    return true;
}

std::optional<std::string> FileIO::ReadFile(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is an expected answer and is not logged. An empty file returns an empty
        // string, not nullopt.
        if (errno != ENOENT) Debug::LogErrorf("Could not read {}: {}", path, std::strerror(errno));
        return std::nullopt;
    }
    std::string content;
    char buffer[65536];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            Debug::LogErrorf("Could not read {}: {}", path, std::strerror(errno));
            close(fd);
            return std::nullopt;
        }
        content.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    return content;
}

}  // namespace isles
