/*
 * Moves one 32-bit integer as four bytes, low byte first, using shifts so that the host's byte
 * order does not matter.
 */
#include "zelcore/ZelStream.h"

int32_t ZelStream::ReadInt() {
    unsigned char b[4];
    if (Read(b, 4, 1) != 1) return 0;
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

int32_t ZelStream::WriteInt(int32_t value) {
    uint32_t v = uint32_t(value);
    unsigned char b[4] = {(unsigned char)v, (unsigned char)(v >> 8), (unsigned char)(v >> 16), (unsigned char)(v >> 24)};
    return Write(b, 4, 1);
}
