#pragma once
/// UTF-8 helpers for text input and layout; malformed bytes decode as U+FFFD.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace isles::Utf8 {

/// Code points of a UTF-8 string.
std::vector<char32_t> Decode(std::string_view text);
/// Appends one code point as UTF-8.
void Append(std::string& out, char32_t cp);
/// Number of code points.
size_t Length(std::string_view text);
/// Byte offset of the code point with the given index (the size for the end).
size_t ByteOffset(std::string_view text, size_t index);

}  // namespace isles::Utf8
