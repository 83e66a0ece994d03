/*
 * Turns numbers into text and back with to_chars and from_chars, which ignore the locale. The N
 * forms write plain decimal digits through Fixed or to_chars and then let Grouped add the
 * separators; G7 writes its text directly. The real-number parsers share ParseReal, which filters
 * signs and words that from_chars would treat differently.
 */
#include "engine/core/Format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace isles::Format {
namespace {

// Longest fixed-form double (DBL_MAX has 309 digits) plus sign, point and decimals.
constexpr int kBufferSize = 512;

// NaN is tested first because it compares false with 0 and would otherwise read "Infinity".
std::string NonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

// to_chars rounds the exact binary value, ties to even, whatever the floating-point environment.
std::string Fixed(double v, int decimals) {
    char buffer[kBufferSize];
    auto result = std::to_chars(buffer, buffer + kBufferSize, v, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    // -0.004 at two decimals gives "-0.00"; with nothing but "-", "0" and "." in the text, the
    // sign goes and "0.00" remains.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

// Inserts "," every three digits of the integer part of a plain decimal text.
std::string Grouped(const std::string& plain) {
    size_t begin = plain[0] == '-' ? 1 : 0;
    size_t end = plain.find('.');
    if (end == std::string::npos) end = plain.size();
    std::string out(plain, 0, begin);
    for (size_t i = begin; i < end; ++i) {
        // A comma goes in where a multiple of three digits is left: "-1234567" has end 8, so
        // commas precede i = 2 and i = 5. The i > begin test keeps "123" from becoming ",123".
        if (i > begin && (end - i) % 3 == 0) out += ',';
        out += plain[i];
    }
    out.append(plain, end, std::string::npos);
    return out;
}

// Splits off a leading "+"; the remaining text must not start with another sign.
bool StripPlus(std::string_view& s) {
    // Refusing empty text here lets the callers read s[0] afterwards.
    if (s.empty()) return false;
    if (s[0] == '+') {
        s.remove_prefix(1);
        // from_chars takes a "-" itself, so "+-5" would pass without this check.
        if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    }
    return true;
}

// The words G7 writes for non-finite values, nothing else ("inf", "nan(...)" are refused).
template <typename T>
bool ParseWord(std::string_view s, T& out) {
    bool negative = !s.empty() && s[0] == '-';
    std::string_view word = negative ? s.substr(1) : s;
    if (word == "Infinity") {
        out = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return true;
    }
    if (word == "NaN" && !negative) {
        out = std::numeric_limits<T>::quiet_NaN();
        return true;
    }
    return false;
}

template <typename T>
bool ParseReal(std::string_view s, T& out) {
    if (!StripPlus(s)) return false;
    size_t first = s[0] == '-' ? 1 : 0;
    if (first < s.size() && (s[first] == 'I' || s[first] == 'N')) return ParseWord(s, out);
    // from_chars would accept "inf" and "nan", so lower-case words stop here.
    if (first < s.size() && (s[first] == 'i' || s[first] == 'n')) return false;
    T value{};
    auto result = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // The end pointer must reach the end of the text, which refuses "1.5x"; out is written only
    // after this.
    if (result.ec != std::errc() || result.ptr != s.data() + s.size()) return false;
    out = value;
    return true;
}

}  // namespace

std::string N0(double v) {
    if (!std::isfinite(v)) return NonFinite(v);
    return Grouped(Fixed(v, 0));
}

std::string N0(long long v) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return Grouped(std::string(buffer, result.ptr));
}

std::string N2(double v) {
    if (!std::isfinite(v)) return NonFinite(v);
    return Grouped(Fixed(v, 2));
}

std::string G7(float v) { return G7(static_cast<double>(v)); }

std::string G7(double v) {
    if (!std::isfinite(v)) return NonFinite(v);
    // Also catches negative zero, which would print as "-0".
    if (v == 0) return "0";
    char buffer[64];
    // 12345678 has decimal exponent 7, so it becomes "1.234568e+07"; 1234567 keeps its plain form.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 7);
    std::string text(buffer, result.ptr);
    size_t e = text.find('e');
    if (e != std::string::npos) text[e] = 'E';
    return text;
}

bool ParseFloat(std::string_view s, float& out) { return ParseReal(s, out); }

bool ParseDouble(std::string_view s, double& out) { return ParseReal(s, out); }

bool ParseInt(std::string_view s, int& out) {
    if (!StripPlus(s)) return false;
    int value = 0;
    auto result = std::from_chars(s.data(), s.data() + s.size(), value);
    if (result.ec != std::errc() || result.ptr != s.data() + s.size()) return false;
    out = value;
    return true;
}

std::string Trim(std::string_view s) {
    // isspace needs a non-negative value, hence the unsigned char parameter.
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    auto first = std::find_if(s.begin(), s.end(), notSpace);
    auto last = std::find_if(s.rbegin(), s.rend(), notSpace).base();
    // For blank text first is the end and last the beginning, so the result is empty.
    return first < last ? std::string(first, last) : std::string();
}

}  // namespace isles::Format
