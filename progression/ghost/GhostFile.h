#pragma once
/// The ghost file: one run of one course, little-endian binary.
///
///   "IGST", version u16, flags u16 (0), payload size u32,
///   payload: course key and vehicle kind (u16 length + UTF-8 each), first sample time,
///            sample interval and finish time (f32 each), checkpoint count u32 + f32 times,
///            sample count u32 + samples (position xyz, rotation xyzw, wheel spin, steer: f32),
///   CRC-32 of everything before it, u32.
///
/// One reader and one writer. A file that is short, of another version, fails its checksum,
/// holds impossible values or belongs to another course is refused whole with the reason; the
/// game then ignores it and the next finished run replaces it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "progression/ghost/GhostRun.h"

namespace isles {

/// The format version this build writes and reads.
inline constexpr uint16_t kGhostFileVersion = 1;
/// Most checkpoints a file may hold; a larger count is refused before anything is allocated.
inline constexpr uint32_t kMaxGhostCheckpoints = 4'096;
/// Longest course key or vehicle kind (bytes).
inline constexpr uint16_t kMaxGhostName = 512;

/// Why a ghost file was refused.
enum class GhostReadStatus {
    Ok,
    Missing,       // no file
    Truncated,     // shorter than its header or payload says
    NotAGhost,     // no "IGST" at the start
    WrongVersion,  // written by another format version
    BadChecksum,   // the bytes changed after writing
    Malformed,     // counts, lengths or values no writer produces
    OtherCourse,   // a sound run of another course
};

/// "missing", "truncated", "not a ghost file", "wrong version", "wrong checksum", "malformed",
/// "another course".
std::string_view GhostReadStatusText(GhostReadStatus status);

/// A read ghost file: the run when status is Ok.
struct GhostRead {
    GhostReadStatus status = GhostReadStatus::Missing;
    GhostRun run;
};

/// Whose run a file keeps: the player's best, or the one the map's author (the driver bot that
/// validated it) drove.
enum class GhostOwner { Own, Author };

class GhostFile {
public:
    /// The file's bytes for a run.
    static std::string Encode(const GhostRun& run);
    /// The run in bytes, refused unless it is a sound file of course expectedKey.
    static GhostRead Decode(std::string_view bytes, std::string_view expectedKey);

    /// The data folder's "ghosts" folder.
    static std::string DefaultFolder();
    /// The file of a course in folder: the key itself when it is a plain name of letters,
    /// digits and '-' (up to 64 bytes), else "map-" and the key's 64-bit hash, so a map name
    /// never reaches the path; ".author.ghost" for the author's run, ".ghost" otherwise.
    static std::string PathFor(const std::string& folder, std::string_view courseKey, GhostOwner owner);

    /// The stored run of a course, or nothing. A file that is there but refused is logged in
    /// one line naming the file and the reason.
    static std::optional<GhostRun> Load(const std::string& folder, std::string_view courseKey, GhostOwner owner);
    /// Writes the run as its course's file atomically (the folder is created); false and logged
    /// when it cannot be written.
    static bool Save(const std::string& folder, const GhostRun& run, GhostOwner owner);
};

}  // namespace isles
