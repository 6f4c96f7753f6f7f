// The colours the windows' layouts name, in one place: numbers as the layout
// tables give them, 0x00BBGGRR for a colour of its own and 0x800000nn for a
// system colour that this desktop decides (ColorOf in platform/look.h turns
// either into a QColor).
#pragma once

#include <cstdint>

namespace tolvek {

inline constexpr std::uint32_t kBlack = 0x00000000;
inline constexpr std::uint32_t kWhite = 0x00FFFFFF;
inline constexpr std::uint32_t kRed = 0x000000FF;
inline constexpr std::uint32_t kDarkRed = 0x000000C0;
inline constexpr std::uint32_t kBlue = 0x00FF0000;
inline constexpr std::uint32_t kDarkBlue = 0x00C00000;
inline constexpr std::uint32_t kLightGrey = 0x00C0C0C0;
// The back colour of every window.
inline constexpr std::uint32_t kPaleYellow = 0x0080FFFF;

// System colours.
inline constexpr std::uint32_t kWindowBackground = 0x80000005;
inline constexpr std::uint32_t kWindowText = 0x80000008;
inline constexpr std::uint32_t kButtonFace = 0x8000000F;

}  // namespace tolvek
