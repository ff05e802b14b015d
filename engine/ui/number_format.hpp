#pragma once
// Numbers as the player reads them: thousands grouped with ",", whatever the
// device's locale ("N0": 1234567 -> "1,234,567"; "N1": one decimal, 1234.5 -> "1,234.5").
#include <cstdint>
#include <string>

namespace engine::ui {

std::string FormatN0(int64_t value);
// Rounded half away from zero to one decimal.
std::string FormatN1(double value);

}  // namespace engine::ui
