/*
 * Turns a run into a checksummed block of bytes and back, and keeps such blocks as files named
 * after the course. Save goes through Encode and PathFor; Load finds the file by the same PathFor,
 * limits its size, then hands the bytes to Decode. Decode checks the frame from the outside in
 * (magic, version, size, checksum) before ReadPayload parses the contents. Writer and Reader hold
 * the byte order, and the field order in Encode and ReadPayload must stay the same.
 */
#include "progression/ghost/GhostFile.h"

#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Paths.h"

namespace isles {
namespace {

constexpr char kMagic[4] = {'I', 'G', 'S', 'T'};
// Magic 4, version 2, flags 2 and payload size 4 bytes.
constexpr size_t kHeaderBytes = 12;
constexpr size_t kChecksumBytes = 4;
// Three for position, four for rotation, then wheel spin and steer: 36 bytes a sample. The field
// lists in Encode and ReadPayload must match this count.
constexpr size_t kSampleFloats = 9;
// Room for the largest counts the reader accepts.
constexpr size_t kMaxFileBytes = kHeaderBytes + kChecksumBytes + 4 + 2 * (2 + kMaxGhostName) + 12 +
                                 4 * kMaxGhostCheckpoints + 4 + 4 * kSampleFloats * kMaxGhostSamples;

// Works a byte at a time through a table built on the first call, where an entry is the effect of
// eight single-bit steps. Starting from all ones makes leading zero bytes count; the final
// inversion gives 0 for empty input.
uint32_t Crc32(std::string_view bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Appends values low byte first whatever the machine's own order, so 0x0102 as a U16 becomes 02
// 01.
class Writer {
public:
    void U16(uint16_t v) { Bytes(v, 2); }
    void U32(uint32_t v) { Bytes(v, 4); }
    void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
    void Name(std::string_view s) {
        // The length is cut to the limit the reader enforces, which also keeps it within 16 bits.
        // The cut is by bytes, not by characters.
        const size_t n = std::min<size_t>(s.size(), kMaxGhostName);
        U16(static_cast<uint16_t>(n));
        out.append(s.substr(0, n));
    }
    std::string out;

private:
    void Bytes(uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
};

// Takes values off the front of a view that it does not own, so the bytes must outlive it. A read
// that would pass the end returns false; callers stop at the first false, as some of the input may
// already be consumed.
class Reader {
public:
    explicit Reader(std::string_view bytes) : in_(bytes) {}
    bool U16(uint16_t& v) {
        uint32_t w = 0;
        if (!Bytes(w, 2)) return false;
        v = static_cast<uint16_t>(w);
        return true;
    }
    bool U32(uint32_t& v) { return Bytes(v, 4); }
    bool F32(float& v) {
        uint32_t w = 0;
        if (!U32(w)) return false;
        v = std::bit_cast<float>(w);
        // Infinity and NaN count as a failed read, so no later comparison or pose has to deal with
        // them.
        return std::isfinite(v);
    }
    bool Name(std::string& s) {
        uint16_t n = 0;
        if (!U16(n) || n > kMaxGhostName || in_.size() < n) return false;
        s.assign(in_.substr(0, n));
        in_.remove_prefix(n);
        return true;
    }
    size_t left() const { return in_.size(); }

private:
    bool Bytes(uint32_t& v, int n) {
        if (in_.size() < static_cast<size_t>(n)) return false;
        v = 0;
        // The cast to unsigned char stops a byte such as 0x80 from being sign-extended over the
        // higher bytes.
        for (int i = 0; i < n; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(in_[i])) << (8 * i);
        in_.remove_prefix(n);
        return true;
    }
    std::string_view in_;
};

// Needs at least four bytes at the view's start; Decode has checked the total size before calling
// it.
uint32_t ReadU32(std::string_view at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(at[i])) << (8 * i);
    return v;
}

// Fills run field by field and may leave it half filled on failure, so Decode clears it then.
bool ReadPayload(std::string_view payload, GhostRun& run) {
    Reader r(payload);
    uint32_t checkpoints = 0, samples = 0;
    if (!r.Name(run.courseKey) || !r.Name(run.vehicleKind)) return false;
    if (!r.F32(run.firstSampleTime) || !r.F32(run.sampleInterval) || !r.F32(run.finishTime)) return false;
    if (!(run.sampleInterval > 0) || run.finishTime < 0) return false;
    // The count is compared with the bytes left before the resize, so a small file cannot ask for
    // a large allocation.
    if (!r.U32(checkpoints) || checkpoints > kMaxGhostCheckpoints || r.left() < 4ull * checkpoints) return false;
    run.checkpointTimes.resize(checkpoints);
    for (float& t : run.checkpointTimes)
        if (!r.F32(t)) return false;
    // Samples are the last field, so they must use up the rest exactly: two samples need 72 bytes,
    // and 71 or 73 are refused.
    if (!r.U32(samples) || samples > kMaxGhostSamples || r.left() != 4ull * kSampleFloats * samples) return false;
    run.samples.resize(samples);
    for (GhostSample& s : run.samples) {
        Quaternion& q = s.rotation;
        if (!r.F32(s.position.x) || !r.F32(s.position.y) || !r.F32(s.position.z) || !r.F32(q.x) || !r.F32(q.y) ||
            !r.F32(q.z) || !r.F32(q.w) || !r.F32(s.wheelSpin) || !r.F32(s.steer))
            return false;
    }
    return true;
}

// Dots and slashes fail the test, so an accepted key cannot change folder or extension.
bool PlainName(std::string_view key) {
    if (key.empty() || key.size() > 64) return false;
    for (char ch : key)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '-')) return false;
    return true;
}

}  // namespace

std::string_view GhostReadStatusText(GhostReadStatus status) {
    switch (status) {
        case GhostReadStatus::Ok: return "ok";
        case GhostReadStatus::Missing: return "missing";
        case GhostReadStatus::Truncated: return "truncated";
        case GhostReadStatus::NotAGhost: return "not a ghost file";
        case GhostReadStatus::WrongVersion: return "wrong version";
        case GhostReadStatus::BadChecksum: return "wrong checksum";
        case GhostReadStatus::Malformed: return "malformed";
        case GhostReadStatus::OtherCourse: return "another course";
    }
    // Reached only by a value outside the enum.
    return "unknown";
}

std::string GhostFile::Encode(const GhostRun& run) {
    // The payload is built apart because its size goes in front of it. With empty names and no
    // checkpoints or samples it is 24 bytes, and the file 40.
    Writer payload;
    payload.Name(run.courseKey);
    payload.Name(run.vehicleKind);
    payload.F32(run.firstSampleTime);
    payload.F32(run.sampleInterval);
    payload.F32(run.finishTime);
    payload.U32(static_cast<uint32_t>(run.checkpointTimes.size()));
    for (float t : run.checkpointTimes) payload.F32(t);
    payload.U32(static_cast<uint32_t>(run.samples.size()));
    for (const GhostSample& s : run.samples) {
        for (float v : {s.position.x, s.position.y, s.position.z, s.rotation.x, s.rotation.y, s.rotation.z, s.rotation.w,
                        s.wheelSpin, s.steer})
            payload.F32(v);
    }
    Writer file;
    file.out.append(kMagic, sizeof kMagic);
    file.U16(kGhostFileVersion);
    // Flags; Decode refuses a value other than 0.
    file.U16(0);
    file.U32(static_cast<uint32_t>(payload.out.size()));
    file.out += payload.out;
    // Must come last, since the sum covers the header as well as the payload.
    file.U32(Crc32(file.out));
    return std::move(file.out);
}

GhostRead GhostFile::Decode(std::string_view bytes, std::string_view expectedKey) {
    GhostRead read;
    // The magic is tested before the full header length, so a five-byte file of another kind is
    // reported as not a ghost rather than as truncated.
    if (bytes.size() < sizeof kMagic) {
        read.status = GhostReadStatus::Truncated;
        return read;
    }
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        read.status = GhostReadStatus::NotAGhost;
        return read;
    }
    if (bytes.size() < kHeaderBytes) {
        read.status = GhostReadStatus::Truncated;
        return read;
    }
    Reader header(bytes.substr(sizeof kMagic));
    uint16_t version = 0, flags = 0;
    uint32_t payloadBytes = 0;
    // The results can be ignored: twelve bytes are known to be there.
    header.U16(version);
    header.U16(flags);
    header.U32(payloadBytes);
    // Comes before the size and checksum tests, because another version may lay out the rest
    // differently.
    if (version != kGhostFileVersion) {
        read.status = GhostReadStatus::WrongVersion;
        return read;
    }
    // The subtraction cannot wrap, as the header length was checked above. Too few bytes is a
    // truncated file; extra bytes are caught next as malformed.
    if (bytes.size() - kHeaderBytes < static_cast<size_t>(payloadBytes) + kChecksumBytes) {
        read.status = GhostReadStatus::Truncated;
        return read;
    }
    const size_t checked = kHeaderBytes + payloadBytes;
    if (bytes.size() != checked + kChecksumBytes || flags != 0) {
        read.status = GhostReadStatus::Malformed;
        return read;
    }
    if (Crc32(bytes.substr(0, checked)) != ReadU32(bytes.substr(checked))) {
        read.status = GhostReadStatus::BadChecksum;
        return read;
    }
    if (!ReadPayload(bytes.substr(kHeaderBytes, payloadBytes), read.run)) {
        read.run = {};
        read.status = GhostReadStatus::Malformed;
        return read;
    }
    // The key inside the file decides, not its name: a file can be renamed or copied, and two
    // hashed names could coincide.
    if (read.run.courseKey != expectedKey) {
        read.run = {};
        read.status = GhostReadStatus::OtherCourse;
        return read;
    }
    read.status = GhostReadStatus::Ok;
    return read;
}

std::string GhostFile::DefaultFolder() { return Paths::DataFolder() + "/ghosts"; }

std::string GhostFile::PathFor(const std::string& folder, std::string_view courseKey, GhostOwner owner) {
    std::string name;
    if (PlainName(courseKey)) {
        name = courseKey;
    } else {
        // Mixes in one byte at a time, so the order of bytes matters. An empty key or one of 65
        // bytes also comes here; the result is padded to 16 hex digits.
        uint64_t hash = 14695981039346656037ull;
        for (unsigned char ch : courseKey) hash = (hash ^ ch) * 1099511628211ull;
        name = fmt::format("map-{:016x}", hash);
    }
    return folder + "/" + name + (owner == GhostOwner::Author ? ".author.ghost" : ".ghost");
}

std::optional<GhostRun> GhostFile::Load(const std::string& folder, std::string_view courseKey, GhostOwner owner) {
    const std::string path = PathFor(folder, courseKey, owner);
    std::error_code ec;
    // Looks at the link itself rather than its target, so a symbolic link is refused below as not
    // a regular file. A missing file returns quietly, without a log line.
    const auto status = std::filesystem::symlink_status(path, ec);
    if (ec || !std::filesystem::exists(status)) return std::nullopt;
    GhostRead read;
    // The size is checked before reading, so an oversized file is not loaded into memory.
    if (!std::filesystem::is_regular_file(status) || std::filesystem::file_size(path, ec) > kMaxFileBytes || ec) {
        read.status = GhostReadStatus::Malformed;
    } else if (auto bytes = FileIO::ReadFile(path)) {
        read = Decode(*bytes, courseKey);
    } else {
        // A file that is present but cannot be read is reported as truncated.
        read.status = GhostReadStatus::Truncated;
    }
    if (read.status == GhostReadStatus::Ok) return std::move(read.run);
    Debug::LogWarningf("Ghost {} ignored: {}", path, GhostReadStatusText(read.status));
    return std::nullopt;
}

bool GhostFile::Save(const std::string& folder, const GhostRun& run, GhostOwner owner) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The error code is tested, not the return value, which is also false when the folder already
    // exists.
    if (ec) {
        Debug::LogErrorf("Ghost folder {} cannot be made: {}", folder, ec.message());
        return false;
    }
    return FileIO::WriteFileAtomically(PathFor(folder, run.courseKey, owner), Encode(run));
}

}  // namespace isles
