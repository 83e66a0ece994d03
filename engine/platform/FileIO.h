#pragma once
/// Whole-file reads and crash-safe whole-file writes.
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace isles {

/// File helpers every writer of game files goes through.
class FileIO {
public:
    /// Replaces the file at path with bytes so that a crash leaves either the old or the new
    /// content: writes a temporary file in the same folder, syncs it, renames it over path and
    /// syncs the folder. A new file gets permissions (less the umask); an existing file keeps its
    /// own. On failure the temporary file is removed, the old file is untouched, an error is
    /// logged and false returned.
    static bool WriteFileAtomically(const std::string& path, std::string_view bytes, mode_t permissions = 0644);
    /// The whole content of the file, or nothing when it cannot be read (logged unless missing).
    static std::optional<std::string> ReadFile(const std::string& path);
};

}  // namespace isles
