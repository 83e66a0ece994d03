#pragma once
/// The player's own maps in the map folder: create, rename, save, open, list and delete map
/// files. The caller keeps the editor state (user, loaded map, game type, pending deletion)
/// and passes what an operation needs; every name is checked before it reaches a path.
#include <optional>
#include <string>
#include <vector>

#include "creative/MapFile.h"

namespace isles {

/// What an operation did; anything but Ok means nothing was written or deleted.
enum class MapLibraryStatus {
    Ok,
    NoUser,       // the active user name is empty or cannot be part of a file name: show the login
    BadName,      // the map name cannot be used (name check, or the file name would be too long)
    Duplicate,    // the target map file exists already
    MissingMap,   // the map file to read is not there, is no plain file, or cannot be read
    TooLarge,     // the map file is over kMaxMapFileBytes or declares over kMaxMapObjects objects
    WriteFailed,  // the file system refused the write or the deletion (logged)
};

/// The outcome of a create or rename.
struct CreateResult {
    MapLibraryStatus status = MapLibraryStatus::Ok;
    /// Rename only: the old file, to delete once the caller's next editor frame runs.
    std::string pathToDelete;

    /// True when the map file was written.
    bool Ok() const { return status == MapLibraryStatus::Ok; }
    /// True when the name was taken (the caller shows its duplicate warning).
    bool IsDuplicate() const { return status == MapLibraryStatus::Duplicate; }
};

/// The outcome of opening a map for editing.
struct OpenResult {
    MapLibraryStatus status = MapLibraryStatus::Ok;
    /// What the file holds, as far as it parses; empty unless status is Ok.
    MapData map;
};

/// One own map of the listing.
struct MapListEntry {
    std::string path;
    std::string name;                // line 1
    std::string user;                // line 2
    std::optional<int> mapType;      // line 3, unset when it does not parse
    std::string label;               // "CHALLENGE", ...; empty for an unknown type
};

/// The own maps of a user.
struct ListResult {
    MapLibraryStatus status = MapLibraryStatus::Ok;
    /// Sorted by file name (byte order), so the list and its button ids stay the same between runs.
    std::vector<MapListEntry> entries;
    /// Every empty own map of the listing (never saved, or saved with no objects).
    std::vector<std::string> pathsToDelete;
};

/// File operations of the local map library; stateless, so the map folder may change between calls.
class MapLibrary {
public:
    /// Creates the three-line file of a new map under a free, valid name.
    static CreateResult CreateNew(const std::string& name, const std::string& activeUser, int mapType);
    /// Writes the map under a new name with every line after line 2 unchanged; the old file stays
    /// until the caller deletes pathToDelete, so it is removed only after the new one is complete.
    static CreateResult Rename(const std::string& oldName, const std::string& newName, const std::string& activeUser);
    /// "" when the objects suit the game type, else the message for the error panel.
    static std::string ValidateForSave(int mapType, const std::vector<std::string>& nameIds);
    /// Replaces the map file with the editor's objects (line 5 = objects.size()).
    static MapLibraryStatus Save(const std::string& name, const std::string& activeUser, int mapType,
                                 float challengeTime, const std::vector<MapObject>& objects);
    /// Reads a map for editing; a file that stops parsing gives the part before that line. Only a
    /// plain file in the map folder is read, and a map over the limits is refused whole.
    static OpenResult Open(const std::string& name, const std::string& activeUser);
    /// The maps of the active user: plain files named line 1 + line 2 + "MyMap.txt" whose line 2 is
    /// the user and whose line 1 is a safe map name. Reads only the header lines of each file.
    static ListResult ListOwnMaps(const std::string& activeUser);
    /// Deletes the map file and the cached server list "Main.txt"; a missing file is no error.
    static MapLibraryStatus DeleteMap(const std::string& name, const std::string& activeUser);
    /// Deletes a file handed back by Rename or ListOwnMaps: only a regular file directly in the
    /// map folder. True when a file was deleted.
    static bool DeleteDeferred(const std::string& path);

    /// The path of a map file, or nothing when the name or the user cannot be part of one.
    static std::optional<std::string> PathOf(const std::string& name, const std::string& activeUser);
};

}  // namespace isles
