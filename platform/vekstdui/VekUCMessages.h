#pragma once
#include <cstdint>

// Input messages the host hands to VekKIVEngine::HandleMsg, and the key
// numbers they carry. A pen point is packed as x in the low and y in the
// high 16 bits of p1.
inline constexpr uint32_t MSG_KEY_UP = 0x80000001;
inline constexpr uint32_t MSG_KEY_DOWN = 0x80000002;
inline constexpr uint32_t MSG_PEN_UP = 0x80000003;
inline constexpr uint32_t MSG_PEN_DOWN = 0x80000004;
inline constexpr uint32_t MSG_PEN_OTHER = 0x80000007;
inline constexpr uint32_t MSG_KEY_PRESS = 0x8000000B;
inline constexpr uint32_t MSG_WHEEL = 0x80000022;

inline constexpr int32_t KEY_SELECT = 1;
inline constexpr int32_t KEY_UP = 4;
inline constexpr int32_t KEY_DOWN = 5;
inline constexpr int32_t KEY_NEXT = 9;

// Packs a point as the pen messages carry it.
constexpr intptr_t PackPoint(int32_t x, int32_t y) {
    return intptr_t((uint32_t(uint16_t(x))) | (uint32_t(uint16_t(y)) << 16));
}
// Widgets read the halves as signed numbers.
constexpr int32_t PenX(intptr_t p) { return int16_t(uint32_t(p) & 0xFFFF); }
constexpr int32_t PenY(intptr_t p) { return int16_t(uint32_t(p) >> 16); }
