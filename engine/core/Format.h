#pragma once
/// Number texts for the HUD and for files: locale-independent, the same on every device.
#include <string>
#include <string_view>

namespace isles::Format {

// Non-finite values read "NaN", "Infinity" and "-Infinity" in every form. A value that rounds
// to zero is written without a sign ("0", "0.00"), so negative zero never shows as "-0".

/// Whole number with "," thousands separators, rounded to nearest, ties to even: 1234.5 -> "1,234".
std::string N0(double v);
/// Whole number with "," thousands separators: -1234567 -> "-1,234,567".
std::string N0(long long v);
/// Two decimals with "," thousands separators, ties to even on the exact value: "1,234.50".
std::string N2(double v);
/// General form, at most 7 significant digits, "." decimal point, "E+07"-style exponent
/// when the decimal exponent is below -4 or at least 7: 12.5 -> "12.5", 1e-05 -> "1E-05".
std::string G7(float v);
/// The same form for a double (rounded to 7 significant digits).
std::string G7(double v);

// Parsers accept what G7 writes: an optional "+" or "-", digits with an optional "." and
// exponent ("e" or "E"), "NaN", "Infinity". No surrounding white space, no trailing text, no
// hexadecimal; a value outside the type's range (overflow, or underflow to zero) is refused.
// On refusal out is left unchanged.

/// Parses a float; false (out untouched) for empty, malformed or out-of-range text.
bool ParseFloat(std::string_view s, float& out);
/// Parses a double; false (out untouched) for empty, malformed or out-of-range text.
bool ParseDouble(std::string_view s, double& out);
/// Parses a decimal int with optional sign; false (out untouched) otherwise or on overflow.
bool ParseInt(std::string_view s, int& out);

/// The text without the white space at either end (for "key = value" lines of settings files).
std::string Trim(std::string_view s);

}  // namespace isles::Format
