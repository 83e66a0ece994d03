/*
 * Writes and tallies a compact text list of ratings. Entry puts its key in unchecked, so a part
 * holding a separator has to be refused with IsSafeKeyPart beforehand. Count adds to what totals
 * already holds, so several users' strings can be summed into one map.
 */
#include "online/LikesString.h"

#include <algorithm>
#include <charconv>

namespace isles {

bool LikesString::IsSafeKeyPart(std::string_view text) {
    return text.find(',') == std::string_view::npos && text.find(':') == std::string_view::npos;
}

std::string LikesString::Entry(std::string_view key, int rating) {
    return std::string(key) + ":" + std::to_string(std::clamp(rating, kMinRating, kMaxRating)) + ",";
}

void LikesString::Count(std::string_view likes, RatingTotals& totals) {
    size_t start = 0;
    while (start < likes.size()) {
        // npos is larger than the text, so a last entry without a comma simply ends where the text
        // ends.
        size_t end = std::min(likes.find(',', start), likes.size());
        std::string_view entry = likes.substr(start, end - start);
        start = end + 1;
        size_t colon = entry.find(':');
        if (entry.empty() || colon == std::string_view::npos) continue;
        std::string_view key = entry.substr(0, colon), number = entry.substr(colon + 1);
        // A second ":" means a name smuggled an entry in; the whole entry is dropped.
        if (number.find(':') != std::string_view::npos) continue;
        long long rating = 0;
        auto [end2, ec] = std::from_chars(number.data(), number.data() + number.size(), rating);
        if (ec != std::errc() || end2 != number.data() + number.size() || number.empty()) continue;
        auto it = totals.find(key);
        if (it == totals.end()) it = totals.emplace(std::string(key), RatingTotal{}).first;
        const int clamped = static_cast<int>(std::clamp<long long>(rating, kMinRating, kMaxRating));
        // A stored 5 adds one like, -7 adds one dislike, and 0 adds only to ratings.
        if (clamped < 0) it->second.dislikes += 1;
        else it->second.likes += clamped;
        it->second.ratings += 1;
    }
}

}  // namespace isles
