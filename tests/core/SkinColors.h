#pragma once
// Pure colours as skin statements and the drawing layer write them: 0x00BBGGRR.

#include <cstdint>

namespace ovram::test::colors {

inline constexpr std::uint32_t kGreen = 0x00FF00;
inline constexpr std::uint32_t kRed = 0x0000FF;
inline constexpr std::uint32_t kBlue = 0xFF0000;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kBlack = 0x000000;

} // namespace ovram::test::colors
