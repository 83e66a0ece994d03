/*
 * Converts maps between their text form and MapData, decides which names may form a file name, and
 * reads map files from disk. Read walks the text line by line through NextLine and keeps what it
 * has parsed when a line fails, so callers look at complete and tooManyObjects before relying on
 * the result. ReadInFolder checks the name and hands over to ReadPath, which does the file system
 * work and reports a status. No state is kept in memory between calls; they share only the map
 * folder.
 */
#include "creative/MapFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "common/PrefsKeys.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/platform/Paths.h"

namespace isles {
namespace {

constexpr std::string_view kSuffix = "MyMap.txt";

/// Splits off the next "\n"-terminated line; a last line without "\n" still counts.
bool NextLine(std::string_view& rest, std::string_view& line) {
    // A text ending in "\n" leaves an empty rest, so "a\nb\n" gives two lines and not a third
    // empty one. An empty line in the middle still counts.
    if (rest.empty()) return false;
    size_t end = rest.find('\n');
    line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    return true;
}

bool ParseFinite(std::string_view s, float& out) {
    float v;
    // The result is written only on success. A parsed NaN or infinity counts as a failure, so no
    // such coordinate reaches a map object.
    if (!Format::ParseFloat(s, v) || !std::isfinite(v)) return false;
    out = v;
    return true;
}

std::optional<MapObject> ParseObject(std::string_view line) {
    std::string_view fields[7];
    int count = 0;
    size_t start = 0;
    while (true) {
        size_t comma = line.find(',', start);
        // "Tree,1,2,3,0,90,0" fills the seventh field on the last pass and breaks out below. A
        // seventh comma brings an eighth pass, which stops here before writing past the array.
        if (count == 7) return std::nullopt;  // more than seven fields
        fields[count++] = line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (count != 7) return std::nullopt;
    MapObject o;
    o.nameId = std::string(fields[0]);
    float v[6];
    for (int i = 0; i < 6; ++i)
        if (!ParseFinite(fields[i + 1], v[i])) return std::nullopt;
    o.position = {v[0], v[1], v[2]};
    o.eulerAngles = {v[3], v[4], v[5]};
    return o;
}

/// Well-formed UTF-8 only: no overlong form (E0 80 80 for U+0000), no surrogate, nothing past
/// U+10FFFF, so one name has one spelling on every device.
bool ValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // Checked before the continuation bytes are read, so a sequence cut off at the end fails
        // instead of running past the view.
        if (len == 0 || i + len > s.size()) return false;
        // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for lengths 2, 3
        // and 4. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (int k = 1; k < len; ++k) {
            unsigned char next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kSmallest[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

// Counts the bytes that start a character, so "Zoé" is 3 characters in 4 bytes.
size_t CharacterCount(std::string_view s) {
    size_t n = 0;
    for (char ch : s)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

std::string MapData::TypeLabel() const {
    // Indexed by MapType, so the order must follow the enum values.
    static const char* labels[] = {"CHALLENGE", "ADVENTURE", "ZOMBIE WAR", "FREE PLAY"};
    auto t = KnownType();
    return t ? labels[static_cast<int>(*t)] : "";
}

std::optional<MapType> MapData::KnownType() const {
    if (!mapType || *mapType < 0 || *mapType > 3) return std::nullopt;
    return static_cast<MapType>(*mapType);
}

std::string MapFile::Write(const std::string& name, const std::string& owner, int mapType, float challengeTime,
                           const std::vector<MapObject>& objects) {
    std::string out;
    out.reserve(64 + objects.size() * 48);
    out += name + "\n" + owner + "\n" + std::to_string(mapType) + "\n" + Format::G7(challengeTime) + "\n" +
           std::to_string(objects.size()) + "\n";
    for (const auto& o : objects) {
        // Name ids go out unescaped, so they must hold no comma or line break; ParseObject splits
        // on every comma.
        out += o.nameId;
        for (float v : {o.position.x, o.position.y, o.position.z, o.eulerAngles.x, o.eulerAngles.y, o.eulerAngles.z}) {
            out += ',';
            out += Format::G7(v);
        }
        out += '\n';
    }
    return out;
}

std::string MapFile::WriteNew(const std::string& name, const std::string& owner, int mapType) {
    return name + "\n" + owner + "\n" + std::to_string(mapType) + "\n";
}

MapData MapFile::Read(std::string_view text) {
    MapData m;
    std::string_view rest = text, line;
    if (!NextLine(rest, line)) return m;
    m.name = std::string(line);
    if (!NextLine(rest, line)) return m;
    m.owner = std::string(line);
    int type;
    if (!NextLine(rest, line) || !Format::ParseInt(line, type)) return m;
    m.mapType = type;
    float time;
    if (!NextLine(rest, line) || !ParseFinite(line, time)) return m;
    m.challengeTime = time;
    int count;
    if (!NextLine(rest, line) || !Format::ParseInt(line, count)) return m;
    m.declaredCount = count;
    // Tested before any object line is parsed: a count of 50,000 passes, and 50,001 stops here
    // with complete still false.
    if (count > kMaxMapObjects) {
        m.tooManyObjects = true;
        return m;
    }
    for (int i = 0; i < count; ++i) {
        if (!NextLine(rest, line)) return m;
        auto o = ParseObject(line);
        if (!o) return m;
        m.objects.push_back(std::move(*o));
    }
    m.complete = true;
    return m;
}

// The returned view points into text and must not outlive it.
std::optional<std::string_view> MapFile::Line(std::string_view text, int index) {
    std::string_view rest = text, line;
    for (int i = 0; NextLine(rest, line); ++i)
        if (i == index) return line;
    return std::nullopt;
}

// Nothing separates the parts: "Fort" with "JoAnn" and "FortJo" with "Ann" both give
// "FortJoAnnMyMap.txt", so the file name alone does not tell the owner.
std::string MapFile::FileName(std::string_view name, std::string_view owner) {
    return std::string(name) + std::string(owner) + std::string(kSuffix);
}

std::string MapFile::MapKey(std::string_view name, std::string_view owner) {
    return PrefsKeys::Compact(name) + PrefsKeys::Compact(owner);
}

bool MapFile::IsSafeNamePart(std::string_view part) {
    // The suffix takes 9 bytes, so the longest part accepted is 246 bytes.
    if (part.empty() || part.size() + kSuffix.size() > 255 || !ValidUtf8(part)) return false;
    if (part.find("..") != std::string_view::npos) return false;
    for (char ch : part) {
        // Plain char may be signed; without the cast, UTF-8 bytes from 0x80 up would be negative
        // and be refused as control characters.
        unsigned char c = static_cast<unsigned char>(ch);
        if (ch == '/' || ch == '\\' || c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

bool MapFile::IsValidNewMapName(std::string_view name) {
    if (CharacterCount(name) <= 3 || PrefsKeys::Compact(name) != name) return false;
    return IsSafeNamePart(name) && !PrefsKeys::CollidesWithKeys(name);
}

bool MapFile::IsSafeMapName(std::string_view name) {
    return IsSafeNamePart(name) && PrefsKeys::Compact(name) == name;
}

std::string MapFile::Folder() {
    std::string folder = Paths::DataFolder() + "/Realm/";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

MapText MapFile::ReadInFolder(const std::string& fileName, size_t limit, bool headOnly) {
    if (!IsSafeNamePart(fileName)) return {MapReadStatus::Missing, {}};
    return ReadPath(Folder() + fileName, limit, headOnly);
}

MapText MapFile::ReadPath(const std::string& path, size_t limit, bool headOnly) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; the type is checked before reading.
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return {MapReadStatus::Missing, {}};
        // O_NOFOLLOW makes open fail with ELOOP when the last path component is a link.
        if (errno == ELOOP) return {MapReadStatus::NotRegular, {}};
        Debug::LogWarningf("Map file {}: {}", path, std::strerror(errno));
        return {MapReadStatus::Failed, {}};
    }
    struct stat st {};
    MapText out;
    // Asks the open descriptor, not the path, so the type and size belong to the very file that is
    // then read.
    if (fstat(fd, &st) != 0) {
        out.status = MapReadStatus::Failed;
    } else if (!S_ISREG(st.st_mode)) {
        out.status = MapReadStatus::NotRegular;
    } else if (static_cast<uint64_t>(st.st_size) > limit && !headOnly) {
        out.status = MapReadStatus::TooLarge;
    } else {
        // Read to the limit, not to the size seen: the file may grow while it is read.
        out.bytes.resize(std::min<size_t>(static_cast<size_t>(st.st_size), limit));
        size_t got = 0;
        while (got < out.bytes.size()) {
            ssize_t n = read(fd, out.bytes.data() + got, out.bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        out.bytes.resize(got);
        char extra;
        // Probes for one byte past the limit, which catches a file that was exactly limit bytes
        // when measured and has grown since.
        if (!headOnly && got == limit && read(fd, &extra, 1) > 0) out.status = MapReadStatus::TooLarge;
    }
    close(fd);
    if (out.status != MapReadStatus::Ok) out.bytes.clear();
    if (out.status == MapReadStatus::NotRegular) Debug::LogWarningf("Map file {} is not a plain file", path);
    if (out.status == MapReadStatus::TooLarge) Debug::LogWarningf("Map file {} is over {} bytes", path, limit);
    return out;
}

int MapFile::RemoveStaleTemporaries() {
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(Folder(), ec), end; !ec && it != end; it.increment(ec)) {
        // The writer names its temporary ".tmp-<pid>-<n>" beside the target.
        const std::string name = it->path().filename().string();
        if (!name.starts_with(".tmp-")) continue;
        long pid = 0;
        const char* first = name.data() + 5;
        auto [next, parseEc] = std::from_chars(first, name.data() + name.size(), pid);
        // ".tmp-812-3" gives pid 812. Zero and negative numbers are refused because kill would
        // address process groups with them.
        if (parseEc != std::errc() || next == first || *next != '-' || pid <= 0) continue;
        std::error_code typeEc;
        if (it->symlink_status(typeEc).type() != fs::file_type::regular) continue;
        // Signal 0 sends nothing and only tests that the process exists; EPERM means it does but
        // may not be signalled. If the pid has been reused, the file is kept.
        const bool writerAlive = kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
        if (writerAlive) continue;
        std::error_code removeEc;
        if (fs::remove(it->path(), removeEc)) ++removed;
    }
    if (removed > 0) Debug::Logf("Removed {} unfinished map saves", removed);
    return removed;
}

}  // namespace isles
