/*
 * Builds the storage keys by joining numbers and fixed words, strips white space from text, and
 * tests names against the key patterns. Map names serve as keys too, either compacted, as they are
 * or with a suffix, which is why a name can clash with a built key. Stripping decodes UTF-8 one
 * character at a time, so white space beyond ASCII is found as well.
 */
#include "common/PrefsKeys.h"

#include <cstdint>

namespace isles::PrefsKeys {
namespace {

std::string Num(int v) { return std::to_string(v); }

// Decodes one UTF-8 sequence; invalid bytes count as one non-space character.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end of the text is taken as a single byte, which keeps the reads
    // below in bounds.
    if (i + len > s.size()) len = 1;
    // The mask drops the length bits of the lead byte. For E2 80 83 the length is 3 and the mask
    // 0x0F, leaving 2; the loop then makes 0x80 and finally 0x2003, a white-space character.
    uint32_t cp = len == 1 ? c : (c & (0x7F >> len));
    for (int k = 1; k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            len = 1;
            cp = c;
            break;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    // The length is at least 1 here, so the caller's loop always advances.
    i += len;
    return cp;
}

// White space as the usual runtimes define it (Unicode White_Space).
bool IsWhiteSpace(uint32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string VehicleBought(int v) { return Num(v) + "Bought"; }
std::string VehicleCards(int v) { return Num(v) + "Cards"; }
std::string CardCollected(int card, int v) { return "Card" + Num(card) + "CollectedVehicle" + Num(v); }
std::string PimpBought(int v, int slot, int option) { return Num(v) + Num(slot) + Num(option) + "Bought"; }
std::string PimpStartBought(int slot, int option) { return "0" + Num(slot) + Num(option) + "Bought"; }
std::string PimpFitted(int v, int slot) { return Num(v) + Num(slot); }
std::string ChallengeCompleted(int c) { return Num(c) + "Challenge"; }
std::string ChallengeStar(int c, int star) { return Num(c) + "ChallengeDone" + Num(star); }
std::string CreativeMapNumber(std::string_view mapName) { return Compact(mapName); }
std::string MapRated(std::string_view mapName) { return std::string(mapName); }
std::string MapAuthorTime(std::string_view mapName) { return std::string(mapName) + "AuthorTime"; }

std::string Compact(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t start = i;
        uint32_t cp = NextCodePoint(text, i);
        // Copies the source bytes instead of encoding the code point again, so kept characters
        // stay byte for byte the same.
        if (!IsWhiteSpace(cp)) out.append(text.substr(start, i - start));
    }
    return out;
}

bool CollidesWithKeys(std::string_view name) {
    for (auto key : kFixedKeys)
        if (name == key) return true;
    // Covers the patterns that begin with a number, such as "7Cards" or "12Challenge".
    if (!name.empty() && IsDigit(name[0])) return true;
    // The size test comes first so that name[4] exists: "Card1" collides, while "Card" and "Cards"
    // do not.
    return name.size() > 4 && name.substr(0, 4) == "Card" && IsDigit(name[4]);
}

}  // namespace isles::PrefsKeys
