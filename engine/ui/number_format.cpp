/*
 * Splits off the sign, turns the magnitude into an unsigned integer and groups its digits; the
 * one-decimal form counts in whole tenths.
 */
#include "engine/ui/number_format.hpp"

#include <cmath>

namespace engine::ui {

namespace {
std::string Group(uint64_t magnitude) {
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: 1234567 gets one with 6 left
        // and one with 3 left.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}
}  // namespace

std::string FormatN0(int64_t value) {
    // The magnitude of INT64_MIN does not fit an int64_t.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return (value < 0 ? "-" : "") + Group(magnitude);
}

std::string FormatN1(double value) {
    if (!std::isfinite(value)) return value != value ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
    double tenths = std::round(std::fabs(value) * 10.0);
    uint64_t t = static_cast<uint64_t>(tenths);
    // The sign depends on the rounded value, so -0.04 gives "0.0", not "-0.0".
    bool negative = value < 0 && t != 0;
    return (negative ? "-" : "") + Group(t / 10) + "." + std::to_string(t % 10);
}

}  // namespace engine::ui
