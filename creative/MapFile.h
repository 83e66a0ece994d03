#pragma once
/// The creative map file: five header lines (name, owner, game type, challenge time, object
/// count) and one line per placed object ("NameId,x,y,z,ex,ey,ez"), UTF-8, "\n" after every
/// line, numbers in the locale-free general form. One reader and one writer for every caller.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace isles {

/// Largest number of object lines a map may declare; a longer map is refused whole, so the
/// game never builds an object count that freezes it or exhausts memory.
inline constexpr int kMaxMapObjects = 50'000;
/// Largest map file read: room for kMaxMapObjects lines of long names and numbers.
inline constexpr size_t kMaxMapFileBytes = 8u << 20;
/// Bytes read of a file to list it: enough for five header lines of the longest names.
inline constexpr size_t kMapHeaderBytes = 1024;

/// Why a map file could not be read.
enum class MapReadStatus {
    Ok,
    Missing,     // nothing at the path
    NotRegular,  // a link, folder, FIFO, device or socket: never opened for reading
    TooLarge,    // over kMaxMapFileBytes
    Failed,      // the file system refused the read (logged)
};

/// The bytes of a map file, or why there are none.
struct MapText {
    MapReadStatus status = MapReadStatus::Ok;
    std::string bytes;
};

/// Game types of line 3.
enum class MapType { Challenge = 0, Adventure = 1, ZombieWar = 2, FreePlay = 3 };

/// One placed object of a map.
struct MapObject {
    std::string nameId;
    Vector3 position;
    Vector3 eulerAngles;  // degrees, as the engine reports them (0..360)
};

/// A map's content. Header values a file lacks stay unset.
struct MapData {
    std::string name;
    std::string owner;
    std::optional<int> mapType;
    std::optional<float> challengeTime;
    std::optional<int> declaredCount;  // line 5 as written
    std::vector<MapObject> objects;    // the object lines that parsed, in file order
    /// True when every header line and every declared object line parsed.
    bool complete = false;
    /// True when line 5 declares more than kMaxMapObjects objects: no object line is read.
    bool tooManyObjects = false;

    /// "CHALLENGE", "ADVENTURE", "ZOMBIE WAR", "FREE PLAY"; empty for a type outside 0..3.
    std::string TypeLabel() const;
    /// The game type when it is one of the four, else nothing.
    std::optional<MapType> KnownType() const;
};

class MapFile {
public:
    /// The file text of a map; line 5 is the number of objects written.
    static std::string Write(const std::string& name, const std::string& owner, int mapType, float challengeTime,
                             const std::vector<MapObject>& objects);
    /// The three-line file of a new map that was never saved.
    static std::string WriteNew(const std::string& name, const std::string& owner, int mapType);
    /// Reads what parses: the load ends at the end of the text, at a line that does not parse
    /// (a header number, an object line without exactly seven fields, a number that is not
    /// finite), or after the declared count. A count over kMaxMapObjects reads no object line.
    /// Never allocates by the declared count.
    static MapData Read(std::string_view text);
    /// Line `index` (0-based) of a text, if it has one.
    static std::optional<std::string_view> Line(std::string_view text, int index);

    /// map name + owner + "MyMap.txt".
    static std::string FileName(std::string_view name, std::string_view owner);
    /// The map key: compact map name followed by compact owner name.
    static std::string MapKey(std::string_view name, std::string_view owner);
    /// True when a name may become part of a file name in the map folder: not empty, no "/" or
    /// "\", no "..", no control character, no invalid UTF-8, and the whole file name fits in
    /// 255 bytes.
    static bool IsSafeNamePart(std::string_view namePart);
    /// A name a player may give a map: more than 3 characters, none of them white space, safe
    /// as a file name, and not a name that would collide with a persisted key.
    static bool IsValidNewMapName(std::string_view name);
    /// True for a name an existing own map may have: safe as a file name and free of white space,
    /// so the compact name its list entry acts on is the name itself.
    static bool IsSafeMapName(std::string_view name);
    /// The map folder: the data folder + "/Realm/" (created when missing).
    static std::string Folder();
    /// Reads a file directly in the map folder. Only a regular file is opened (a link is not
    /// followed; a FIFO or device is refused before any read blocks), and only up to `limit`
    /// bytes: a larger file is TooLarge unless `headOnly`, which returns its first `limit` bytes.
    static MapText ReadInFolder(const std::string& fileName, size_t limit = kMaxMapFileBytes, bool headOnly = false);
    /// Reads a map file at any path with the same rules (a map given on the command line).
    static MapText ReadPath(const std::string& path, size_t limit = kMaxMapFileBytes, bool headOnly = false);
    /// Removes temporary files that an interrupted save left in the map folder; a save of this
    /// process still running keeps its own. Gives the number removed.
    static int RemoveStaleTemporaries();
};

}  // namespace isles
