#pragma once
/// Form bodies and cookie headers as the map-server routes read them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace isles::backend {

/// Decoding of application/x-www-form-urlencoded bodies and Cookie headers.
class FormCodec {
public:
    /// The fields of a form body in order; nothing when an escape is broken.
    static std::optional<std::vector<std::pair<std::string, std::string>>> Parse(std::string_view body);
    /// The first field of that name.
    static std::optional<std::string> Field(const std::vector<std::pair<std::string, std::string>>& fields,
                                            std::string_view name);
    /// The value of a cookie in a Cookie header.
    static std::optional<std::string> Cookie(std::string_view header, std::string_view name);
};

}  // namespace isles::backend
