// The tooltip control's message numbers and flags (the system's own values, ANSI variants).
#pragma once

#include <cstdint>

namespace spotwise::tooltip {

inline constexpr std::uint32_t TTM_ACTIVATE = 0x401;
inline constexpr std::uint32_t TTM_SETDELAYTIME = 0x403;
inline constexpr std::uint32_t TTM_ADDTOOLA = 0x404;
inline constexpr std::uint32_t TTM_DELTOOLA = 0x405;
inline constexpr std::uint32_t TTM_GETTOOLINFOA = 0x408;
inline constexpr std::uint32_t TTM_UPDATETIPTEXTA = 0x40C;
inline constexpr std::uint32_t TTM_GETTOOLCOUNT = 0x40D;
inline constexpr std::uint32_t TTM_ENUMTOOLSA = 0x40E;
inline constexpr std::uint32_t TTM_SETTIPBKCOLOR = 0x413;
inline constexpr std::uint32_t TTM_SETTIPTEXTCOLOR = 0x414;
inline constexpr std::uint32_t TTM_GETTIPBKCOLOR = 0x416;
inline constexpr std::uint32_t TTM_GETTIPTEXTCOLOR = 0x417;
inline constexpr std::uint32_t TTM_SETMAXTIPWIDTH = 0x418;
inline constexpr std::uint32_t TTM_SETTITLEA = 0x420;

inline constexpr std::uint32_t TTF_CENTERTIP = 2;
inline constexpr std::uint32_t TTF_SUBCLASS = 16;

inline constexpr std::uint32_t TTDT_AUTOPOP = 2;
inline constexpr std::uint32_t TTDT_INITIAL = 3;

inline constexpr std::uint32_t TTS_BALLOON = 64;

// InitCommonControlsEx: the record's size and the bar classes (which include tooltips).
inline constexpr std::uint32_t kInitCommonControlsSize = 8;
inline constexpr std::uint32_t ICC_BAR_CLASSES = 4;

}  // namespace spotwise::tooltip
