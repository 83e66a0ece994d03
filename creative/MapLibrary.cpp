/*
 * Creates, renames, saves, opens, lists and deletes the active user's own maps as files in the map
 * folder. Operations that take a map name pass it through CheckedPath first, which yields either
 * the full path or the status to return. Writing goes through FileIO::WriteFileAtomically, and the
 * text format is left to MapFile. ListOwnMaps and Rename delete nothing themselves: they return
 * paths, and DeleteDeferred takes a path and checks it afresh before removing the file.
 */
#include "creative/MapLibrary.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/platform/FileIO.h"

namespace isles {
namespace {

namespace fs = std::filesystem;

// Must equal the suffix MapFile::FileName appends; the length check and the listing filter both
// depend on it.
constexpr std::string_view kSuffix = "MyMap.txt";
constexpr size_t kMaxFileName = 255;

/// The checked path of a map file; status says which name was refused.
struct MapPath {
    MapLibraryStatus status = MapLibraryStatus::Ok;
    std::string path;
};

MapPath CheckedPath(const std::string& name, const std::string& activeUser, bool newName) {
    if (!MapFile::IsSafeNamePart(activeUser)) {
        Debug::LogWarning("Map library: no usable user name");
        return {MapLibraryStatus::NoUser, {}};
    }
    // New names face the stricter test. An existing map needs only a usable file name without
    // white space, so one whose name collides with a persisted key is still accepted.
    bool nameOk = newName ? MapFile::IsValidNewMapName(name) : MapFile::IsSafeMapName(name);
    // Each part may pass alone and the sum still be too long: 130 + 130 + 9 = 269 bytes is
    // refused.
    if (!nameOk || name.size() + activeUser.size() + kSuffix.size() > kMaxFileName) {
        Debug::LogWarning("Map library: refused a map name that cannot be a file name");
        return {MapLibraryStatus::BadName, {}};
    }
    return {MapLibraryStatus::Ok, MapFile::Folder() + MapFile::FileName(name, activeUser)};
}

/// Anything at the path, a dangling link included, makes the name taken.
bool Taken(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

bool EndsWith(std::string_view text, std::string_view end) {
    // The size test must come first: the subtraction is unsigned and would wrap for a text shorter
    // than the ending.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

/// Line 5 missing or 0. A line 5 that does not parse keeps the map: a garbled header is no
/// reason to delete the objects below it. `head` may be the start of a longer file: only its
/// complete lines count, and a head too short to hold line 5 keeps the map.
bool HasNoObjects(std::string_view head, bool wholeFile) {
    // With no "\n" at all, rfind gives npos and npos + 1 is 0, so the head becomes empty and the
    // map is kept.
    if (!wholeFile) head = head.substr(0, head.rfind('\n') + 1);
    auto line = MapFile::Line(head, 4);
    int count;
    if (!line) return wholeFile;
    return Format::ParseInt(*line, count) && count == 0;
}

/// The status an unreadable map file gives.
MapLibraryStatus StatusOf(MapReadStatus status) {
    // A link, a folder and a failed read all come out as MissingMap; only the size limit keeps a
    // status of its own.
    return status == MapReadStatus::TooLarge ? MapLibraryStatus::TooLarge : MapLibraryStatus::MissingMap;
}

int CountOf(const std::vector<std::string>& nameIds, std::string_view id) {
    return static_cast<int>(std::count(nameIds.begin(), nameIds.end(), id));
}

}  // namespace

std::optional<std::string> MapLibrary::PathOf(const std::string& name, const std::string& activeUser) {
    MapPath p = CheckedPath(name, activeUser, false);
    if (p.status != MapLibraryStatus::Ok) return std::nullopt;
    return p.path;
}

CreateResult MapLibrary::CreateNew(const std::string& name, const std::string& activeUser, int mapType) {
    MapPath target = CheckedPath(name, activeUser, true);
    if (target.status != MapLibraryStatus::Ok) return {target.status, {}};
    if (Taken(target.path)) {
        Debug::Log("Duplicate");
        return {MapLibraryStatus::Duplicate, {}};
    }
    if (!FileIO::WriteFileAtomically(target.path, MapFile::WriteNew(name, activeUser, mapType)))
        return {MapLibraryStatus::WriteFailed, {}};
    return {};
}

CreateResult MapLibrary::Rename(const std::string& oldName, const std::string& newName, const std::string& activeUser) {
    MapPath target = CheckedPath(newName, activeUser, true);
    if (target.status != MapLibraryStatus::Ok) return {target.status, {}};
    MapPath old = CheckedPath(oldName, activeUser, false);
    if (old.status != MapLibraryStatus::Ok) return {old.status, {}};
    // Renaming a map to its own name ends here as Duplicate, since its own file already takes the
    // name.
    if (Taken(target.path)) {
        Debug::Log("Duplicate");
        return {MapLibraryStatus::Duplicate, {}};
    }
    MapText text = MapFile::ReadInFolder(MapFile::FileName(oldName, activeUser));
    if (text.status != MapReadStatus::Ok) {
        Debug::LogWarning("Map library: the map to rename cannot be read");
        return {StatusOf(text.status), {}};
    }
    // Everything after the second "\n" is copied as it is.
    std::string_view rest = text.bytes;
    // "Fort\nAnn\n2\n30\n" leaves "2\n30\n"; a text with fewer than two line breaks leaves
    // nothing.
    for (int i = 0; i < 2; ++i) {
        size_t end = rest.find('\n');
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    std::string out = newName + "\n" + activeUser + "\n";
    out += rest;
    if (!FileIO::WriteFileAtomically(target.path, out)) return {MapLibraryStatus::WriteFailed, {}};
    // The old file still exists at this point; its path goes back in the result.
    return {MapLibraryStatus::Ok, old.path};
}

// Returns a message for the first unmet need, or an empty string when there is none. Zombie war
// and free play have only the object limit. Save does not run this check itself, so it has to be
// called beforehand.
std::string MapLibrary::ValidateForSave(int mapType, const std::vector<std::string>& nameIds) {
    if (nameIds.size() > static_cast<size_t>(kMaxMapObjects)) return "Too many objects";
    if (mapType == static_cast<int>(MapType::Challenge)) {
        if (CountOf(nameIds, "CheckPoint") < 2) return "Add CheckPoints";
    } else if (mapType == static_cast<int>(MapType::Adventure)) {
        if (CountOf(nameIds, "StartPos") == 0) return "Add Start Pos";
        if (CountOf(nameIds, "AdventureCards") < 3) return "Add Adventure Cards";
    }
    return "";
}

MapLibraryStatus MapLibrary::Save(const std::string& name, const std::string& activeUser, int mapType,
                                  float challengeTime, const std::vector<MapObject>& objects) {
    MapPath p = CheckedPath(name, activeUser, false);
    if (p.status != MapLibraryStatus::Ok) return p.status;
    if (!FileIO::WriteFileAtomically(p.path, MapFile::Write(name, activeUser, mapType, challengeTime, objects)))
        return MapLibraryStatus::WriteFailed;
    return MapLibraryStatus::Ok;
}

OpenResult MapLibrary::Open(const std::string& name, const std::string& activeUser) {
    MapPath p = CheckedPath(name, activeUser, false);
    if (p.status != MapLibraryStatus::Ok) return {p.status, {}};
    MapText text = MapFile::ReadInFolder(MapFile::FileName(name, activeUser));
    if (text.status != MapReadStatus::Ok) {
        Debug::LogWarning("Map library: the map to open cannot be read");
        return {StatusOf(text.status), {}};
    }
    MapData map = MapFile::Read(text.bytes);
    if (map.tooManyObjects) {
        Debug::LogWarningf("Map library: the map declares {} objects, over the limit of {}", *map.declaredCount,
                           kMaxMapObjects);
        return {MapLibraryStatus::TooLarge, {}};
    }
    // An incomplete file still opens with the objects read so far: a three-line new map comes back
    // as Ok with none.
    if (!map.complete)
        Debug::LogWarningf("Map library: the map file stops parsing after {} objects", map.objects.size());
    return {MapLibraryStatus::Ok, std::move(map)};
}

ListResult MapLibrary::ListOwnMaps(const std::string& activeUser) {
    ListResult result;
    if (!MapFile::IsSafeNamePart(activeUser)) {
        Debug::LogWarning("Map library: no usable user name");
        result.status = MapLibraryStatus::NoUser;
        return result;
    }
    // The folder is listed plainly and the ending compared here, so no character of a user
    // name acts as a pattern.
    const std::string folder = MapFile::Folder();
    const std::string ending = activeUser + std::string(kSuffix);
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string file = it->path().filename().string();
        std::error_code statEc;
        if (EndsWith(file, ending) && it->symlink_status(statEc).type() == fs::file_type::regular)
            files.push_back(std::move(file));
    }
    if (ec) Debug::LogWarningf("Map library: could not list the map folder: {}", ec.message());
    // Directory order is unspecified; sorting by name gives the same files the same order on each
    // call.
    std::sort(files.begin(), files.end());

    for (const auto& file : files) {
        std::string path = folder + file;
        // The header lines decide everything about an entry, so the start of the file is enough. A
        // file that cannot be read is left out without failing the listing.
        MapText head = MapFile::ReadInFolder(file, kMapHeaderBytes, true);
        if (head.status != MapReadStatus::Ok) continue;
        const std::string_view text = head.bytes;
        auto name = MapFile::Line(text, 0);
        auto user = MapFile::Line(text, 1);
        // Another user's map can end in this user's name ("JoAnn" for "Ann"): only a file named
        // after its own lines 1 and 2, with line 2 this user, is one of the user's maps.
        if (!name || !user || *user != activeUser || MapFile::FileName(*name, *user) != file) continue;
        if (!MapFile::IsSafeMapName(*name)) continue;

        MapListEntry entry{path, std::string(*name), std::string(*user), std::nullopt, {}};
        int type;
        // A missing or unparsable type still lists the map, with mapType unset and an empty label.
        if (auto line = MapFile::Line(text, 2); line && Format::ParseInt(*line, type)) entry.mapType = type;
        MapData header;
        header.mapType = entry.mapType;
        entry.label = header.TypeLabel();
        result.entries.push_back(std::move(entry));
        // A file of exactly 1024 bytes is treated as possibly cut, which can only lead to keeping
        // it. The entry stays in the list even when its path is marked for deletion.
        if (HasNoObjects(text, head.bytes.size() < kMapHeaderBytes)) result.pathsToDelete.push_back(path);
    }
    return result;
}

MapLibraryStatus MapLibrary::DeleteMap(const std::string& name, const std::string& activeUser) {
    MapPath p = CheckedPath(name, activeUser, false);
    if (p.status != MapLibraryStatus::Ok) return p.status;
    std::error_code mapEc, listEc;
    // Removing a file that is not there is no error, so deleting a missing map gives Ok. Trouble
    // with Main.txt is logged but does not change the status.
    fs::remove(p.path, mapEc);
    fs::remove(MapFile::Folder() + "Main.txt", listEc);
    for (const auto& ec : {mapEc, listEc})
        if (ec) Debug::LogWarningf("Map library: could not delete a file: {}", ec.message());
    return mapEc ? MapLibraryStatus::WriteFailed : MapLibraryStatus::Ok;
}

bool MapLibrary::DeleteDeferred(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    fs::path file(path);
    // A missing file, a folder or a link gives false here; symlink_status does not follow the
    // link.
    if (fs::symlink_status(file, ec).type() != fs::file_type::regular) return false;
    // Only the parent is resolved. canonical removes ".." and links, so two spellings of the map
    // folder compare equal, while a file in a subfolder has another parent and is refused.
    fs::path parent = fs::canonical(fs::absolute(file, ec).parent_path(), ec);
    if (ec) return false;
    fs::path folder = fs::canonical(MapFile::Folder(), ec);
    if (ec || parent != folder) {
        Debug::LogWarning("Map library: refused to delete a file outside the map folder");
        return false;
    }
    return fs::remove(file, ec) && !ec;
}

}  // namespace isles
