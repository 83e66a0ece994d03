#include "creative/MapFile.h"

#include <cmath>
#include <filesystem>

#include "common/PrefsKeys.h"
#include "engine/core/Format.h"
#include "engine/platform/Paths.h"

namespace isles {
namespace {

constexpr std::string_view kSuffix = "MyMap.txt";

/// Splits off the next "\n"-terminated line; a last line without "\n" still counts.
bool NextLine(std::string_view& rest, std::string_view& line) {
    if (rest.empty()) return false;
    size_t end = rest.find('\n');
    line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    return true;
}

bool ParseFinite(std::string_view s, float& out) {
    float v;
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

bool ValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) return false;
        for (int k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

size_t CharacterCount(std::string_view s) {
    size_t n = 0;
    for (char ch : s)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

std::string MapData::TypeLabel() const {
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
    for (int i = 0; i < count; ++i) {
        if (!NextLine(rest, line)) return m;
        auto o = ParseObject(line);
        if (!o) return m;
        m.objects.push_back(std::move(*o));
    }
    m.complete = true;
    return m;
}

std::optional<std::string_view> MapFile::Line(std::string_view text, int index) {
    std::string_view rest = text, line;
    for (int i = 0; NextLine(rest, line); ++i)
        if (i == index) return line;
    return std::nullopt;
}

std::string MapFile::FileName(std::string_view name, std::string_view owner) {
    return std::string(name) + std::string(owner) + std::string(kSuffix);
}

std::string MapFile::MapKey(std::string_view name, std::string_view owner) {
    return PrefsKeys::Compact(name) + PrefsKeys::Compact(owner);
}

bool MapFile::IsSafeNamePart(std::string_view part) {
    if (part.empty() || part.size() + kSuffix.size() > 255 || !ValidUtf8(part)) return false;
    if (part.find("..") != std::string_view::npos) return false;
    for (char ch : part) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (ch == '/' || ch == '\\' || c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

bool MapFile::IsValidNewMapName(std::string_view name) {
    if (CharacterCount(name) <= 3 || PrefsKeys::Compact(name) != name) return false;
    return IsSafeNamePart(name) && !PrefsKeys::CollidesWithKeys(name);
}

std::string MapFile::Folder() {
    std::string folder = Paths::DataFolder() + "/Realm/";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

}  // namespace isles
