#pragma once
/// The likes string of a user record: "map key:rating," entries appended in rating order.
#include <map>
#include <string>
#include <string_view>

namespace isles {

/// Rating figures of one map key.
struct RatingTotal {
    int likes = 0;
    int dislikes = 0;
    int ratings = 0;
};

/// Totals by map key.
using RatingTotals = std::map<std::string, RatingTotal, std::less<>>;

class LikesString {
public:
    /// The range the rating buttons pass; stored ratings outside it count as its nearest end.
    static constexpr int kMinRating = -1;
    static constexpr int kMaxRating = 1;

    /// True when a map name or owner can be part of a key: no "," or ":", which would split entries.
    static bool IsSafeKeyPart(std::string_view text);
    /// One entry, key + ":" + rating + ","; the rating is clamped to the buttons' range.
    static std::string Entry(std::string_view key, int rating);
    /// Adds every entry of a likes string: a negative rating is one dislike, any other adds that
    /// many likes, and each counts as a rating. Entries whose rating is not an integer are skipped.
    static void Count(std::string_view likes, RatingTotals& totals);
};

}  // namespace isles
