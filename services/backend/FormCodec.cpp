/*
 * Reads URL-encoded form bodies and Cookie headers. Parse cuts a body into pairs, decodes both
 * halves and refuses the whole body if one escape is malformed; Field then searches the decoded
 * list. Cookie works on the raw header and decodes nothing.
 */
#include "services/backend/FormCodec.h"

namespace isles::backend {
namespace {

// -1 marks a character that is no hex digit, which Decode turns into a failure.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%') {
            // Both digits must lie inside the text: "%4" at the end is refused, while "%2F" gives
            // 2 * 16 + 15 = 47, a slash.
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = Hex(text[i + 1]), lo = Hex(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::optional<std::vector<std::pair<std::string, std::string>>> FormCodec::Parse(std::string_view body) {
    std::vector<std::pair<std::string, std::string>> fields;
    size_t start = 0;
    while (start < body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view pair = body.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) continue;
        size_t eq = pair.find('=');
        // Decoding follows the splitting, so an escaped %26 or %3D becomes part of the text rather
        // than a separator. A pair without '=' is a name with an empty value.
        auto name = Decode(pair.substr(0, eq));
        auto value = Decode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
        if (!name || !value) return std::nullopt;
        fields.emplace_back(std::move(*name), std::move(*value));
    }
    return fields;
}

// The first match wins when a name is repeated.
std::optional<std::string> FormCodec::Field(const std::vector<std::pair<std::string, std::string>>& fields,
                                            std::string_view name) {
    for (const auto& [n, v] : fields)
        if (n == name) return v;
    return std::nullopt;
}

std::optional<std::string> FormCodec::Cookie(std::string_view header, std::string_view name) {
    size_t start = 0;
    while (start < header.size()) {
        size_t end = header.find(';', start);
        if (end == std::string_view::npos) end = header.size();
        std::string_view item = header.substr(start, end - start);
        start = end + 1;
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        size_t eq = item.find('=');
        // Cuts at the first '=', so a value may contain more of them: "t=ab==" gives "ab==". Names
        // must match exactly, case included.
        if (eq != std::string_view::npos && item.substr(0, eq) == name) return std::string(item.substr(eq + 1));
    }
    return std::nullopt;
}

}  // namespace isles::backend
